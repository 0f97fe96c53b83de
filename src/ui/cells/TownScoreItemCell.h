#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;

/// One reason in a list of points or of happiness: an icon, what it is, what it earned and, for the window to show on
/// a tap, why. A row may carry a guide button beside it, which takes its own taps.
class TownScoreItemCell final : public Component {
public:
    /// A cap that means the reason has none.
    static constexpr int NoWeeklyCap = 0;
    static constexpr const char* CapReachedColor = "#E0563F";

    Event<Handle<TownScoreItemCell>> OnClicked;
    Event<Handle<TownScoreItemCell>> OnGuideClicked;

    /// Hides the guide button again. A row whose score has reached its cap says so after the points.
    void Setup(SpriteRef icon, std::string label, int score, std::string reasonText, int weeklyCap = NoWeeklyCap);
    void SetGuideButtonVisible(bool isVisible);

    const std::string& ReasonText() const { return _reasonText; }

    static std::string FormatScore(int score, int weeklyCap);

    /// The bubble with the row's reason, over the row; a row without one opens nothing.
    static Task<> ShowReasonTooltipAsync(Handle<TownScoreItemCell> cell);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Image> _iconImage;
    Handle<Label> _labelText;
    Handle<Label> _scoreText;
    Handle<Button> _button;
    Handle<Button> _guideButton;
    Handle<SceneObject> _guideButtonRoot;

    std::string _reasonText;
};

}  // namespace qm
