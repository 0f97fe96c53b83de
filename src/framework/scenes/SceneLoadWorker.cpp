/*
 * Drives one request from its first callback to the removal of its worker, as a routine that waits
 * for the decorators, the unload and the load in turn. A failed step sets _hasFailure, which the
 * later steps test, so that the hiding, the end callback and the removal still run. Claims on
 * scene names are given back as each scene is finished, or together on failure.
 */
#include "framework/scenes/SceneLoadWorker.h"

#include "core/Log.h"
#include "framework/scenes/SceneLoadOrchestrator.h"
#include "framework/scenes/SceneLoaderSettings.h"
#include "framework/scenes/SceneProvider.h"
#include "framework/scenes/decorators/SceneTransitionDecoratorLoader.h"

namespace qm {
namespace {

std::exception_ptr InvalidOperation(const std::string& message) {
    return std::make_exception_ptr(InvalidOperationError(message));
}

}  // namespace

void SceneLoadWorker::Work(Handle<SceneLoadOrchestrator> orchestrator, SceneLoadRequest request) {
    // A worker serves one request; a second call is logged and leaves the first undisturbed.
    if (_orchestrator) return Log::Error("[SceneLoadWorker] Already working");
    _orchestrator = std::move(orchestrator);
    _request = std::move(request);
    // A copy, because releasing a claim empties its name, while callbacks and events still need
    // the names in _request.
    _claimed = _request.Definition;
    // A reload holds its scene until it is back, or another request could load it in between.
    if (_claimed.SourceSceneName == _claimed.DestinationSceneName) _claimed.SourceSceneName.clear();
    ProcessRequestRoutine();
}

Routine SceneLoadWorker::ProcessRequestRoutine() {
    const SceneTransitionDefinition& definition = _request.Definition;
    const SceneLoadOptions& options = _request.LoadOptions;
    // Holds a handle, so a report that arrives after the worker is gone is dropped.
    const auto onFail = [worker = Handle(this)](const std::exception_ptr& error) {
        if (worker) worker->OnDecoratorFailed(error);
    };
    Notify(options.OnSceneProcessingStarted);
    _orchestrator->Events.TransitionStarted.Raise(definition);

    if (CreateDecoratorLoader()) {
        // However the request ends, no overlay stays over the game.
        const ScopeGuard removeDecorators([this] { DestroyObject(_decoratorLoader); });
        co_await _decoratorLoader->LoadAndShowRoutine(definition, options.OverridingDecoratorKeys, onFail);
        if (!_hasFailure) Notify(options.OnLoaderSceneReady);

        // Null means either nothing to unload or an unload that StartUnload has already reported
        // as failed; both skip the wait.
        if (const auto unload = !_hasFailure && !definition.SourceSceneName.empty() ? StartUnload() : nullptr) {
            co_await unload->WaitForCompletionAsync();
            FinishUnload(*unload);
        }
        // From here on the decorators may have gone with the loader scene, as they do in a restart.
        if (!_hasFailure && _decoratorLoader) co_await _decoratorLoader->PreProcessRoutine(onFail);

        if (const std::string& name = definition.DestinationSceneName; !_hasFailure && !name.empty()) {
            const auto load =
                SceneProviderRegistry::GetProviderFor(name)->LoadAsync(name, LoadSceneMode::Additive, true);
            co_await load->WaitForCompletionAsync();
            FinishLoad(load);
        }
        // Not tied to _hasFailure, so the decorators are taken down after a failed step too.
        if (_decoratorLoader) co_await _decoratorLoader->HideAndUnloadRoutine();
    }

    // Claims released earlier are empty by now. These two calls matter when a decorator failure
    // stopped the request, since OnDecoratorFailed keeps the claims. They come before the end
    // callback, so that it may request the same scenes again.
    Release(_claimed.SourceSceneName);
    Release(_claimed.DestinationSceneName);
    if (!_hasFailure) _orchestrator->Events.TransitionCompleted.Raise(definition);
    Notify(options.OnSceneProcessingEnded);
    _orchestrator->RemoveWorker(*this);
}

// False means that Fail has already reported the error and released the scenes, so the routine
// goes straight to its end.
bool SceneLoadWorker::CreateDecoratorLoader() {
    try {
        _decoratorLoader =
            ISceneTransitionDecoratorLoader::Create(SceneLoaderSettings::Instance().DecoratorLoaderTemplate);
        return true;
    } catch (const Error& error) {
        Log::Error("[SceneLoadOrchestrator] Failed to create decorator loader: {}", error.what());
        Fail({"DecoratorLoaderFactory", std::current_exception()});
        return false;
    }
}

std::shared_ptr<ISceneAsyncOperation> SceneLoadWorker::StartUnload() {
    const std::string& name = _request.Definition.SourceSceneName;
    // The provider unloads by means of the operation that loaded the scene, so a scene without one
    // cannot be unloaded here.
    if (const auto load = _orchestrator->FindLoadOperation(name)) {
        return SceneProviderRegistry::GetProviderFor(name)->UnloadAsync(*load);
    }
    Fail({name, InvalidOperation("Scene '" + name + "' not tracked in _sceneLoadOps"), SceneOperationType::Unload});
    return nullptr;
}

void SceneLoadWorker::FinishUnload(const ISceneAsyncOperation& operation) {
    const std::string& name = _request.Definition.SourceSceneName;
    if (const auto status = operation.Status(); status != SceneOperationStatus::Succeeded) {
        const auto error = InvalidOperation(fmt::format("Failed to unload scene '{}' (status: {})", name, status));
        return Fail({name, error, SceneOperationType::Unload});
    }
    _orchestrator->_sceneLoadOps.Remove(name);
    // In a reload of "Town" this name is already empty, so the scene stays claimed through the
    // destination name until FinishLoad.
    Release(_claimed.SourceSceneName);
    Notify(_request.LoadOptions.OnSourceSceneUnloaded);
    _orchestrator->Events.SceneUnloaded.Raise(name);
}

void SceneLoadWorker::FinishLoad(const std::shared_ptr<ISceneLoadAsyncOperation>& operation) {
    const std::string& name = _request.Definition.DestinationSceneName;
    if (const auto status = operation->Status(); status != SceneOperationStatus::Succeeded) {
        return Fail({name, InvalidOperation(fmt::format("Failed to load scene '{}' (status: {})", name, status))});
    }
    // Tracked, then released, then announced: a request made from the callback or the event finds
    // the scene both known and free.
    _orchestrator->_sceneLoadOps.Set(name, operation);
    Release(_claimed.DestinationSceneName);
    if (_request.LoadOptions.SetDestinationSceneActive) Scenes::SetActive(operation->GetScene());
    Notify(_request.LoadOptions.OnDestinationSceneLoaded);
    _orchestrator->Events.SceneLoaded.Raise(name, operation->GetScene());
}

void SceneLoadWorker::OnDecoratorFailed(const std::exception_ptr& error) {
    Log::Error("[SceneLoadOrchestrator] Decorator operation failed: {}", Describe(error));
    _orchestrator->Events.OperationFailed.Raise({"Decorator", error});
    // Without this setting the failure is only reported, and the request goes on to its next step.
    if (SceneLoaderSettings::Instance().AbortOnDecoratorFailure) _hasFailure = true;
}

// The flag and the claims are settled before the event, so a listener may request the same scenes
// again from its handler.
void SceneLoadWorker::Fail(const SceneOperationFailedEventArgs& failure) {
    _hasFailure = true;
    Release(_claimed.SourceSceneName);
    Release(_claimed.DestinationSceneName);
    _orchestrator->Events.OperationFailed.Raise(failure);
}

/// Only once, for by then another request may have claimed the scene.
void SceneLoadWorker::Release(std::string& claimedScene) {
    // Leaves the name empty. Enqueue claims no empty names, so a repeated call erases nothing.
    _orchestrator->_queue.RemoveFromProcessing(std::exchange(claimedScene, {}));
}

void SceneLoadWorker::Notify(const SceneLoadOptions::Callback& callback) const {
    if (callback) callback(_request.Definition);
}

}  // namespace qm
