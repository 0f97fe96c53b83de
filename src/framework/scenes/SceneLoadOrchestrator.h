#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/OrderedMap.h"
#include "framework/scenes/SceneLoadQueue.h"
#include "framework/scenes/SceneLoadRequest.h"

namespace qm {

class ISceneLoadAsyncOperation;
class SceneLoadWorker;

/// Checks requests, gives each its own worker, and remembers how every scene was loaded so that it can be unloaded.
class SceneLoadOrchestrator final : public Tracked {
public:
    SceneLoadingEvents Events;

    /// Each throws for a request that cannot be served, and then queues nothing.
    void EnqueueLoad(const std::string& sceneName, SceneLoadOptions options);
    void EnqueueUnload(const std::string& sceneName, SceneLoadOptions options);
    void EnqueueTransition(const std::string& source, const std::string& destination, SceneLoadOptions options);
    void EnqueueReload(const std::string& sceneName, SceneLoadOptions options);

    /// Starts the oldest request on a new child of `workerParent`; false when none waits.
    bool TryProcessNextRequest(SceneObject& workerParent);
    bool IsIdle() const { return _workers.empty() && _queue.IsEmpty(); }
    /// Stops every worker and forgets every request. Loaded scenes stay tracked.
    void Reset();

private:
    friend class SceneLoadWorker;

    void ValidateSceneLoadable(const std::string& sceneName);
    void ValidateSceneUnloadable(const std::string& sceneName) const;
    void ValidateSceneUnclaimed(const std::string& sceneName) const;
    std::shared_ptr<ISceneLoadAsyncOperation> FindLoadOperation(const std::string& sceneName);
    void RemoveWorker(SceneLoadWorker& worker);

    SceneLoadQueue _queue;
    std::vector<Handle<SceneLoadWorker>> _workers;
    OrderedMap<std::string, std::shared_ptr<ISceneLoadAsyncOperation>> _sceneLoadOps;
};

}  // namespace qm
