#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tasks/Routine.h"
#include "framework/core/MonoSingleton.h"
#include "framework/scenes/SceneLoadOrchestrator.h"

namespace qm {

/// Loads scenes beside the open ones, and unloads those that it loaded. Requests run side by side.
///
/// A request that cannot be served throws at the call. One that fails on its way raises `OperationFailed` and still
/// ends normally. When the loader stays busy past its time-out, everything is dropped and those who wait get a
/// TimeoutError.
class SceneLoadingManager final : public MonoSingleton<SceneLoadingManager> {
public:
    SceneLoadingEvents& Events() { return _orchestrator.Events; }
    bool IsProcessing() const { return _state == State::Processing; }
    /// No request is waiting or under way.
    bool IsIdle() const { return _state == State::Idle; }

    void LoadScene(const std::string& sceneName, SceneLoadOptions options = {});
    void UnloadScene(const std::string& sceneName, SceneLoadOptions options = {});
    void TransitionScene(const std::string& source, const std::string& destination, SceneLoadOptions options = {});
    /// A transition from a scene to a fresh copy of itself.
    void ReloadScene(const std::string& sceneName, SceneLoadOptions options = {});

    Task<> LoadSceneAsync(const std::string& sceneName, SceneLoadOptions options = {});
    Task<> UnloadSceneAsync(const std::string& sceneName, SceneLoadOptions options = {});
    Task<> TransitionSceneAsync(const std::string& source, const std::string& destination,
                                SceneLoadOptions options = {});
    Task<> ReloadSceneAsync(const std::string& sceneName, SceneLoadOptions options = {});

private:
    enum class State { Idle, WaitingForLoaderScene, Processing };

    bool ShouldSubscribeSceneEvents() const override { return false; }
    void OnAwake() override;
    void OnDestroySingleton() override;

    Task<> Awaitable(SceneLoadOptions options, const std::function<void(SceneLoadOptions)>& request);
    void EnsureProcessing();
    Routine ProcessingLoop();
    void ForceCleanup();

    SceneLoadOrchestrator _orchestrator;
    std::vector<TaskSource<>> _awaited;
    Task<> _loaderSceneUnload;
    State _state = State::Idle;
};

}  // namespace qm
