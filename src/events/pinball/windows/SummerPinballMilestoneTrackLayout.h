#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

class Slider;
class UIRect;

/// Stands the milestone cells along the shot gauge: cell i of n at the end of the i-th of n equal stretches of the
/// gauge's fill area, which is where the gauge's fill reaches the cell's threshold. It sits on the rectangle that holds
/// the cells, and lays them out again only when the fill area or its own width changes.
class SummerPinballMilestoneTrackLayout final : public Component {
public:
    void ApplyLayout();
    /// The fill area's left and right edges in this rectangle's space.
    std::optional<std::pair<float, float>> TryGetFillSpan();
    /// Puts one rectangle's horizontal anchors at `anchorX`, keeping its vertical ones.
    static void ApplyAnchorX(std::span<const Handle<UIRect>> rects, int index, float anchorX);

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void LateUpdate() override { ApplyLayout(); }
    UIRect* SelfRect();

    Handle<Slider> _shotProgressSlider;
    std::vector<Handle<UIRect>> _milestoneCells;
    std::vector<Handle<UIRect>> _tails;
    std::vector<Handle<UIRect>> _thresholdTexts;
    UIRect* _selfRect = nullptr;
    std::pair<float, float> _lastFillSpan{0, 0};
    float _lastGroupWidth = 0;
    bool _hasLastLayout = false;
};

}  // namespace qm
