#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

/// Relays the application's focus and pause changes for as long as its object lives.
class EngineEventDetector final : public Component {
public:
    Event<bool> OnAppFocused;
    Event<bool> OnAppPaused;

private:
    void OnApplicationFocus(bool focused) override { OnAppFocused.Raise(focused); }
    void OnApplicationPause(bool paused) override { OnAppPaused.Raise(paused); }
    void OnDestroy() override;
};

}  // namespace qm
