#pragma once

#include <optional>
#include <string>

#include "core/ScopeGuard.h"
#include "core/async/Task.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "town/spectate/ISpectateModeControl.h"

namespace qm {

class CatLifecycleSystem;
class TownCameraController;
class TownPointerInputRouter;

/// Lets the player watch the town with nothing over it: behind the title, or from the main screen's button.
class TownSpectateModeController final : public Component, public ISpectateModeControl {
public:
    void RequestEnterFromMainButton() override;
    void RequestEnterFromTitleWindow() override;
    void StopSpectateForTitleTransition() override { Interrupt(true); }
    void CancelForExternalFocus() override { Interrupt(false); }

    bool CanEnterSpectateMode() const;
    bool IsSpectateModeActive() const { return _mode != Mode::Off; }

private:
    enum class Mode { Off, Main, Title };

    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override { OnApplicationPause(!focused); }

    bool CanEnterFrom(std::string_view windowId) const;
    Task<> EnterFromMainAsync();
    void Begin(Mode mode);
    Task<> ExitSpectateModeAsync();
    void Interrupt(bool shouldFocusOff);
    void End(bool shouldFocusOff);

    bool TryFocusRandomOwnedCat();
    bool DetectTap();
    void HandleTap();
    void RefreshLastInputTime();

    Handle<TownCameraController> _townCameraController;
    Handle<TownPointerInputRouter> _townPointerInputRouter;
    Handle<CatLifecycleSystem> _catLifecycleSystem;
    float _idleSecondsToSwitchCat = 10;
    float _spectateOrthoSize = 3;
    float _tapMoveThreshold = 8;
    float _exitConfirmSeconds = 3;

    Mode _mode = Mode::Off;
    bool _isTransitioning = false;
    /// A transition that finds this changed after a wait has been overtaken.
    int _spectateTransitionVersion = 0;
    ScopeGuard _emptyScreenRepairHold;

    double _lastInputAtUnscaledTime = 0;
    std::string _focusedCatInstanceId;
    std::optional<float> _cachedOrthoSizeBeforeSpectate;

    /// How the finger came down that may yet make a tap.
    std::optional<Touch> _tapStart;
    /// Until then a second tap leaves.
    double _exitConfirmExpireAtUnscaledTime = 0;
};

}  // namespace qm
