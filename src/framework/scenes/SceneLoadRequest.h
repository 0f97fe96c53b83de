#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/Event.h"
#include "engine/scene/Scene.h"

namespace qm {

QM_ENUM(SceneOperationType, Load, Unload, Transition);

/// A load has no source, an unload no destination, and a transition has both.
struct SceneTransitionDefinition {
    std::string SourceSceneName;
    std::string DestinationSceneName;
};

/// The callbacks come in this order.
struct SceneLoadOptions {
    using Callback = std::function<void(const SceneTransitionDefinition&)>;

    Callback OnSceneProcessingStarted;
    /// The decorators are shown and nothing has been unloaded yet.
    Callback OnLoaderSceneReady;
    Callback OnSourceSceneUnloaded;
    Callback OnDestinationSceneLoaded;
    /// After success and after failure alike.
    Callback OnSceneProcessingEnded;
    bool SetDestinationSceneActive = false;
    /// Shown before the configured decorators; a main decorator among them replaces the configured main ones.
    std::vector<std::string> OverridingDecoratorKeys;
};

struct SceneLoadRequest {
    SceneTransitionDefinition Definition;
    SceneLoadOptions LoadOptions;
};

struct SceneOperationFailedEventArgs {
    /// The scene, or the piece of the loader that failed.
    std::string SceneName;
    std::exception_ptr Exception;
    SceneOperationType OperationType = SceneOperationType::Load;
};

/// What happens to every request, whoever made it.
struct SceneLoadingEvents {
    Event<const SceneOperationFailedEventArgs&> OperationFailed;
    Event<const SceneTransitionDefinition&> TransitionStarted;
    /// Not raised for a request that failed.
    Event<const SceneTransitionDefinition&> TransitionCompleted;
    Event<const std::string&, Handle<Scene>> SceneLoaded;
    Event<const std::string&> SceneUnloaded;
};

}  // namespace qm
