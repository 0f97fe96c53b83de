#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/tasks/Routine.h"
#include "framework/scenes/SceneLoadRequest.h"

namespace qm {

class ISceneAsyncOperation;
class ISceneLoadAsyncOperation;
class ISceneTransitionDecoratorLoader;
class SceneLoadOrchestrator;

/// Runs one request: shows the decorators, unloads the source, loads the destination and hides them again. A step
/// that fails is reported and skips to the hiding. An error that escapes, as from a caller's callback, leaves the
/// worker standing until the loader times out.
class SceneLoadWorker final : public Component {
public:
    void Work(Handle<SceneLoadOrchestrator> orchestrator, SceneLoadRequest request);

private:
    Routine ProcessRequestRoutine();
    bool CreateDecoratorLoader();
    std::shared_ptr<ISceneAsyncOperation> StartUnload();
    void FinishUnload(const ISceneAsyncOperation& operation);
    void FinishLoad(const std::shared_ptr<ISceneLoadAsyncOperation>& operation);

    void OnDecoratorFailed(const std::exception_ptr& error);
    void Fail(const SceneOperationFailedEventArgs& failure);
    void Release(std::string& claimedScene);
    void Notify(const SceneLoadOptions::Callback& callback) const;

    Handle<SceneLoadOrchestrator> _orchestrator;
    SceneLoadRequest _request;
    /// The request's scenes that no other request may touch yet.
    SceneTransitionDefinition _claimed;
    Handle<ISceneTransitionDecoratorLoader> _decoratorLoader;
    bool _hasFailure = false;
};

}  // namespace qm
