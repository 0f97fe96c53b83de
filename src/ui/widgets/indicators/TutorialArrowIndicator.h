#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "ui/widgets/indicators/IndicatorMotion.h"

namespace qm {

class Canvas;
class CanvasGroup;
class Image;

/// A bobbing arrow that points at a button while one step of the tutorial is still to do.
class TutorialArrowIndicator final : public Component {
public:
    static constexpr float DefaultShowDelaySeconds = 0.2f;
    static constexpr float MinimumAppearScaleMultiplier = 5;
    static constexpr float MinimumAppearDurationSeconds = 0.5f;

    /// Whether this is a moment to point at all; the owner knows.
    void SetContextVisible(bool visible);
    void SetTargetTutorialIndex(int index);
    bool IsShown() const { return _isShown; }
    /// All that the arrow covers on the screen while it shows, as it lands and over the whole of its bob; empty while
    /// it is hidden.
    Rect SweptScreenBounds() const;

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void Update() override;

    void Refresh();
    bool PassShowDelay(bool isRequested);
    void ApplyVisibility(bool isShown);
    void BringToFront(bool isShown);

    Handle<SceneObject> _targetObject;
    int _targetTutorialIndex = 2;
    float _refreshInterval = 0.2f;
    float _showDelaySeconds = DefaultShowDelaySeconds;
    Handle<Image> _indicatorImage;
    /// Only for an arrow that must stand out of a masked list.
    Handle<Canvas> _sortingCanvas;
    int _sortingOrderOffset = 1;
    IndicatorMotion _motion{MinimumAppearScaleMultiplier,
                            MinimumAppearDurationSeconds,
                            {MinimumAppearScaleMultiplier, MinimumAppearDurationSeconds}};

    /// Hides the arrow when the target is this very object, which must stay active to keep watching.
    Handle<CanvasGroup> _ownGroup;
    float _baseAlpha = 1;
    bool _isContextVisible = true;
    bool _isShown = false;
    double _nextRefreshTime = 0;
    std::optional<double> _showTime;
};

}  // namespace qm
