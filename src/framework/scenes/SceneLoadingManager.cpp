/*
 * Queues requests with the orchestrator and runs one frame loop that starts them, waits until all
 * are done and then unloads the loader scene. _state keeps a second loop from starting: a request
 * made while one is busy is picked up by its next pass. The Async variants complete a task from
 * the end callback, and a timeout abandons the whole busy period.
 */
#include "framework/scenes/SceneLoadingManager.h"

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/SceneLoaderSettings.h"

namespace qm {

QM_COMPONENT(SceneLoadingManager);

void SceneLoadingManager::OnAwake() {
    Log::Info("[SceneLoadingManager] Initialized");
}

void SceneLoadingManager::OnDestroySingleton() {
    Log::Info("[SceneLoadingManager] Cleaned up");
}

void SceneLoadingManager::LoadScene(const std::string& sceneName, SceneLoadOptions options) {
    _orchestrator.EnqueueLoad(sceneName, std::move(options));
    EnsureProcessing();
}

void SceneLoadingManager::UnloadScene(const std::string& sceneName, SceneLoadOptions options) {
    _orchestrator.EnqueueUnload(sceneName, std::move(options));
    EnsureProcessing();
}

void SceneLoadingManager::TransitionScene(const std::string& source, const std::string& destination,
                                          SceneLoadOptions options) {
    _orchestrator.EnqueueTransition(source, destination, std::move(options));
    EnsureProcessing();
}

void SceneLoadingManager::ReloadScene(const std::string& sceneName, SceneLoadOptions options) {
    _orchestrator.EnqueueReload(sceneName, std::move(options));
    EnsureProcessing();
}

Task<> SceneLoadingManager::LoadSceneAsync(const std::string& sceneName, SceneLoadOptions options) {
    return Awaitable(std::move(options), [&](SceneLoadOptions wrapped) { LoadScene(sceneName, std::move(wrapped)); });
}

Task<> SceneLoadingManager::UnloadSceneAsync(const std::string& sceneName, SceneLoadOptions options) {
    return Awaitable(std::move(options), [&](SceneLoadOptions wrapped) { UnloadScene(sceneName, std::move(wrapped)); });
}

Task<> SceneLoadingManager::TransitionSceneAsync(const std::string& source, const std::string& destination,
                                                 SceneLoadOptions options) {
    return Awaitable(std::move(options),
                     [&](SceneLoadOptions wrapped) { TransitionScene(source, destination, std::move(wrapped)); });
}

Task<> SceneLoadingManager::ReloadSceneAsync(const std::string& sceneName, SceneLoadOptions options) {
    return Awaitable(std::move(options), [&](SceneLoadOptions wrapped) { ReloadScene(sceneName, std::move(wrapped)); });
}

// The task reports the end of a request, not its success: the end callback also follows a failed
// load, which is told only through OperationFailed. The task gets an error from a throwing end
// callback or a timeout.
Task<> SceneLoadingManager::Awaitable(SceneLoadOptions options, const std::function<void(SceneLoadOptions)>& request) {
    const TaskSource<> ended;
    options.OnSceneProcessingEnded =
        [ended, own = options.OnSceneProcessingEnded](const SceneTransitionDefinition& definition) {
            try {
                if (own) own(definition);
            } catch (...) {
                ended.SetError(std::current_exception());
                throw;
            }
            ended.SetResult();
        };
    // A refused request throws from here, before its source is listed, so the caller gets the
    // exception directly and no waiter is left behind.
    request(std::move(options));
    std::erase_if(_awaited, std::mem_fn(&TaskSource<>::IsDone));
    _awaited.push_back(ended);
    return ended.GetTask();
}

void SceneLoadingManager::EnsureProcessing() {
    if (_state == State::Idle) ProcessingLoop();
}

Routine SceneLoadingManager::ProcessingLoop() {
    _state = State::WaitingForLoaderScene;
    // The previous loader scene must be gone first, since the next busy period uses the same scene
    // name.
    co_await _loaderSceneUnload;

    _state = State::Processing;
    const float timeout = SceneLoaderSettings::Instance().TimeoutSeconds;
    for (float elapsed = 0;;) {
        // Starts everything that waits, so requests for different scenes run side by side.
        while (_orchestrator.TryProcessNextRequest(Object())) {
        }
        if (_orchestrator.IsIdle()) break;
        // Counts the whole busy period: with a limit of 60, a request made at second 50 has 10
        // seconds left.
        elapsed += Time::Delta();
        if (elapsed >= timeout) {
            Log::Error("[SceneLoadingManager] Timeout after {}s", timeout);
            co_return ForceCleanup();
        }
        co_await NextFrame();
    }

    // Kept for the next loop and not awaited here, where a request made during the wait would find
    // the state busy and no pass left to start it.
    if (const auto unload = Scenes::UnloadAsync(SceneLoaderSettings::LoaderSceneName))
        _loaderSceneUnload = unload->Completion;
    _state = State::Idle;
}

void SceneLoadingManager::ForceCleanup() {
    Log::Error("[SceneLoadingManager] Force cleanup initiated");
    _orchestrator.Reset();
    // Whoever hears of the failure may make a new request at once.
    _state = State::Idle;
    // Moved out before the event, so a request that a listener makes adds its waiter to a fresh
    // list and does not fail with the old ones.
    const auto abandoned = std::exchange(_awaited, {});
    const auto error = std::make_exception_ptr(TimeoutError("Scene loading timeout"));
    Guarded([&] { Events().OperationFailed.Raise({"ForceCleanup", error}); });
    for (const TaskSource<>& waiter : abandoned) waiter.SetError(error);
    Log::Info("[SceneLoadingManager] Cleanup completed. Ready for new requests.");
}

}  // namespace qm
