#pragma once

#include "core/Enum.h"
#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

/// What a tap on the town means.
QM_ENUM(TownInteractionMode, Normal, Edit, Management, Resell, Paint);

class IInteractionMode {
public:
    /// A visited town takes only `Normal`.
    virtual void SetMode(TownInteractionMode mode) = 0;

protected:
    ~IInteractionMode() = default;
};

/// Holds the mode that the town's windows have set.
class TownInteractionModeController final : public Component, public IInteractionMode {
public:
    /// The previous mode and the next.
    Event<TownInteractionMode, TownInteractionMode> OnModeChanged;

    TownInteractionMode CurrentMode() const { return _currentMode; }
    void SetMode(TownInteractionMode mode) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    TownInteractionMode _currentMode = TownInteractionMode::Normal;
};

}  // namespace qm
