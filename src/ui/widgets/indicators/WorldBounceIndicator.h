#pragma once

#include "engine/scene/Component.h"
#include "ui/widgets/indicators/IndicatorMotion.h"

namespace qm {

/// A marker that lands and then bobs for as long as it is enabled.
class WorldBounceIndicator final : public Component {
private:
    void Bind(Fields& fields) override { _motion.Bind(fields); }
    void OnEnable() override;
    void OnDisable() override { _motion.Stop(); }

    IndicatorMotion _motion{3, 0.4f, {.ScaleMultiplier = 1, .Duration = 0.05f}};
};

}  // namespace qm
