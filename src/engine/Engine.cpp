/*
 * Drives one run of the game: the constructor installs the environment, Start loads the first
 * scene, Tick runs a frame and the destructor takes everything down. Systems of all phases share
 * one list sorted by order, from which RunSystems picks those of the current phase between the
 * scheduler's steps.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <vector>

#include "core/async/Workers.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

struct System {
    FramePhase Phase;
    void (*Run)();
    int Order;
};

std::vector<System>& Systems() {
    // A local static is built on first use, so static initialisers in other source files can
    // register systems whichever of them runs first.
    static std::vector<System> systems;
    return systems;
}

void RunSystems(FramePhase phase) {
    for (const System& system : Systems()) {
        if (system.Phase == phase) Guarded(system.Run);
    }
}

}  // namespace

bool Engine::AddSystem(FramePhase phase, void (*system)(), int order) {
    // Systems of equal order run as they were registered: upper_bound puts a new 0 into 0, 5
    // behind the old 0.
    Systems().insert(std::ranges::upper_bound(Systems(), order, {}, &System::Order), {phase, system, order});
    return true;
}

Engine::Engine(Environment environment) {
    if (environment.CloudFile.empty()) environment.CloudFile = environment.DataDir / "cloud.db";
    Workers::SetLockstep(environment.IsHeadless);
    Environment::Current() = std::move(environment);
}

Engine::~Engine() {
    Application::NotifyQuit();
    // Tasks unwind while their objects are still there, and again for those that the destruction started.
    AbandonAllTasks();
    Scenes::Clear();
    AbandonAllTasks();
    Workers::Discard();
    Scheduler::ReleaseRemains();
    RunSystems(FramePhase::Shutdown);
    // Comes after the Shutdown systems, whose last settings are thus written too, and before the
    // reset, because the store holds its unwritten changes in process state.
    Guarded(Preferences::Flush);
    ResetProcessState();
    Environment::Current() = {};
}

void Engine::Start(std::string firstScene) {
    RunSystems(FramePhase::BeforeFirstScene);
    Scenes::Load(std::move(firstScene), LoadSceneMode::Single);
}

void Engine::Tick(Seconds elapsed) {
    Time::BeginFrame(elapsed);
    MainThread::Pump();
    Scheduler::RunStarts();
    RunSystems(FramePhase::Input);
    Scheduler::RunUpdates();
    detail::ResumeFrameWaits();
    RunSystems(FramePhase::Animate);
    Scheduler::RunLateUpdates();
    Scheduler::RunDestructions();
    RunSystems(FramePhase::Layout);
    detail::ResumeEndOfFrameWaits();
    // A second pass, for what the Layout systems and the end-of-frame waits destroyed.
    Scheduler::RunDestructions();
    RunSystems(FramePhase::EndOfFrame);
    Scheduler::ReleaseRemains();
}

}  // namespace qm
