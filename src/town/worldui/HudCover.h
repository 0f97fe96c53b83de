#pragma once

#include <span>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class CanvasGroup;
class Graphic;
class Label;
class Tilemap;
class WorldLabel;

/// Where the buttons and counters of the screens shown over the town lie, in screen pixels, as each screen last said.
/// Each screen speaks for itself only, so that one going away leaves the others' buttons in place.
namespace HudCover {

void Set(std::span<const Rect> screenRects, const void* owner = nullptr);
void Clear(const void* owner = nullptr);
bool Overlaps(const Rect& screenRect);

}  // namespace HudCover

/// Anything written over the town (a signpost, a name, a price, a bubble) fades while the screen's buttons or counters
/// lie over it, so that it never seems to slide under them. A canvas piece faded there takes no taps, so that nothing
/// that can still be tapped is ever hidden.
class FadesUnderHud final : public Component {
public:
    /// Whether the piece is shown at all, as its owner says; hidden, it is invisible and takes no taps.
    void SetShown(bool isShown);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;
    Rect ScreenBounds() const;
    Rect SignpostScreenBounds() const;
    void Show(float alpha);

    float _coveredAlpha = 0.15f;
    float _fadeSeconds = 0.2f;
    Handle<WorldLabel> _label;
    Handle<Tilemap> _post;
    Handle<CanvasGroup> _group;
    /// What it draws, each with its text where it is one, found once rather than every frame.
    struct Drawn {
        Handle<Graphic> Graphic;
        Handle<Label> Text;
    };
    std::vector<Drawn> _drawn;
    float _alpha = 1;
    bool _isShown = true;
    bool _isCovered = false;
};

}  // namespace qm
