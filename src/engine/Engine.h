#pragma once

#include <string>

#include "core/Math.h"
#include "core/ProcessState.h"
#include "platform/Environment.h"

namespace qm {

/// The moments at which the engine's own systems run, in their order.
enum class FramePhase {
    /// Once, just before the first scene loads.
    BeforeFirstScene,
    /// Before the components' updates.
    Input,
    /// After the updates and the waits, before the late updates: tweens, skeletons, particles.
    Animate,
    /// After the late updates and this frame's destructions.
    Layout,
    /// Last in the frame; drawing follows.
    EndOfFrame,
    /// Once, when every object has been destroyed and before the process's state is reset.
    Shutdown,
};

/// One run of the game, from an empty process to an empty process. There is one at a time.
class Engine {
public:
    explicit Engine(Environment environment);
    /// Tells everybody that the application quits, destroys everything and flushes the preferences.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Start(std::string firstScene);
    /// Runs one frame, without drawing it.
    void Tick(Seconds elapsed);

    /// Within a phase, systems run from the lowest order.
    static bool AddSystem(FramePhase phase, void (*system)(), int order = 0);
};

}  // namespace qm

/// At file level: `QM_FRAME_SYSTEM(Animate, StepTweens);`, with an order as an optional third argument.
#define QM_FRAME_SYSTEM(phase, ...)                                  \
    [[maybe_unused]] static const bool QM_UNIQUE(registeredSystem) = \
        ::qm::Engine::AddSystem(::qm::FramePhase::phase, __VA_ARGS__)
