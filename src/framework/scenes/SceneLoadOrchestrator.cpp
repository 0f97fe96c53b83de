/*
 * Turns calls into queued requests, and queued requests into workers. Each Enqueue method
 * validates before it touches the queue. Enqueuing claims the scene names, which stay claimed
 * until a worker releases them or Reset clears the queue. Workers record finished loads in
 * _sceneLoadOps, which the load check and the unload step consult.
 */
#include "framework/scenes/SceneLoadOrchestrator.h"

#include "core/Log.h"
#include "framework/scenes/SceneLoadWorker.h"
#include "framework/scenes/SceneManagerHelper.h"
#include "framework/scenes/SceneProvider.h"

namespace qm {
namespace {

std::string GetWorkerName(const SceneTransitionDefinition& definition) {
    // A reload has equal names and so reads as a transition: "Worker(Transition): Town->Town".
    const auto& [source, destination] = definition;
    if (source.empty()) return "Worker(Load): " + destination;
    if (destination.empty()) return "Worker(Unload): " + source;
    return "Worker(Transition): " + source + "->" + destination;
}

[[noreturn]] void Reject(const std::string& sceneName, std::string_view reason) {
    throw InvalidOperationError(fmt::format("Scene '{}' {}", sceneName, reason));
}

}  // namespace

void SceneLoadOrchestrator::EnqueueLoad(const std::string& sceneName, SceneLoadOptions options) {
    ValidateSceneLoadable(sceneName);
    _queue.Enqueue({{.DestinationSceneName = sceneName}, std::move(options)});
}

void SceneLoadOrchestrator::EnqueueUnload(const std::string& sceneName, SceneLoadOptions options) {
    ValidateSceneUnloadable(sceneName);
    _queue.Enqueue({{.SourceSceneName = sceneName}, std::move(options)});
}

void SceneLoadOrchestrator::EnqueueTransition(const std::string& source, const std::string& destination,
                                              SceneLoadOptions options) {
    // One must be loaded and the other must not, which also rules out their being the same.
    ValidateSceneUnloadable(source);
    ValidateSceneLoadable(destination);
    _queue.Enqueue({{source, destination}, std::move(options)});
}

void SceneLoadOrchestrator::EnqueueReload(const std::string& sceneName, SceneLoadOptions options) {
    ValidateSceneUnloadable(sceneName);
    // Equal names mark a reload for the worker. The load check is left out because it would reject
    // a scene that is still loaded.
    _queue.Enqueue({{sceneName, sceneName}, std::move(options)});
}

bool SceneLoadOrchestrator::TryProcessNextRequest(SceneObject& workerParent) {
    auto request = _queue.TryDequeue();
    if (!request) return false;
    const auto worker =
        SceneObject::Create(GetWorkerName(request->Definition), workerParent)->AddComponent<SceneLoadWorker>();
    // Listed before Work, so that even a request that ends inside that call finds its worker here
    // to remove. One left behind would keep IsIdle false.
    _workers.push_back(worker);
    worker->Work(this, std::move(*request));
    return true;
}

void SceneLoadOrchestrator::Reset() {
    // The list is emptied first, so nothing that the destruction sets off can change the vector
    // being walked.
    for (const auto& worker : std::exchange(_workers, {})) {
        if (worker) worker->Object().DestroyNow();
    }
    _queue.Clear();
    Log::Info("[SceneLoadOrchestrator] Reset completed");
}

void SceneLoadOrchestrator::ValidateSceneLoadable(const std::string& sceneName) {
    ValidateSceneUnclaimed(sceneName);
    // The first message is for scenes that a worker loaded, the second for loaded scenes without a
    // tracked operation.
    if (FindLoadOperation(sceneName)) Reject(sceneName, "is already loaded (tracked by orchestrator)");
    if (SceneManagerHelper::IsSceneLoaded(sceneName)) Reject(sceneName, "is already loaded");
}

void SceneLoadOrchestrator::ValidateSceneUnloadable(const std::string& sceneName) const {
    ValidateSceneUnclaimed(sceneName);
    // Asks only whether the scene is loaded. One without a tracked operation passes, and its
    // worker then reports the unload as failed.
    if (!SceneManagerHelper::IsSceneLoaded(sceneName)) Reject(sceneName, "is not loaded");
}

void SceneLoadOrchestrator::ValidateSceneUnclaimed(const std::string& sceneName) const {
    SceneManagerHelper::RequireSceneName(sceneName);
    if (!_queue.CanEnqueue(sceneName)) Reject(sceneName, "is already being processed");
}

std::shared_ptr<ISceneLoadAsyncOperation> SceneLoadOrchestrator::FindLoadOperation(const std::string& sceneName) {
    // A restart unloads scenes behind our back.
    _sceneLoadOps.RemoveIf([](const std::string&, const auto& operation) { return !operation->IsSceneLoaded(); });
    return _sceneLoadOps.GetOr(sceneName, nullptr);
}

void SceneLoadOrchestrator::RemoveWorker(SceneLoadWorker& worker) {
    std::erase(_workers, Handle(&worker));
    // The worker's own routine calls this as its last act and must not use the worker afterwards.
    DestroyObject(worker);
}

}  // namespace qm
