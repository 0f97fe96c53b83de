#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/ILayoutContent.h"
#include "engine/text/LabelText.h"

namespace qm {

/// A text on a canvas. It wraps and shrinks to fit its rectangle; a rectangle that was given no size takes the text's.
/// Pointers pass through it unless it is made a raycast target. See docs/text.md.
class Label final : public Graphic, public LabelText, public ILayoutContent {
public:
    Label() : Graphic(false), LabelText(TextFormat::ReadingFloor) { SetColor(Colors::Ink); }

    float PreferredWidth() const override { return Content().PreferredSize().x; }
    float PreferredHeight(float width) const override { return Content().PreferredSize(width).y; }
    /// The id of the link under a point of the screen; empty when there is none.
    std::string LinkAt(Vec2 screenPoint) const { return Block().LinkAt(Rect().ScreenToLocal(screenPoint)); }

    void Draw(const CanvasPainter& painter) override;

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    qm::Rect TextBox() const override { return Rect().LocalRect(); }
    void OnTextChanged() override;
};

/// Nothing without a label.
inline void SetText(const Handle<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace qm
