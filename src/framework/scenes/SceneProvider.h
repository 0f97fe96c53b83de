#pragma once

#include <memory>
#include <string>

#include "core/Enum.h"
#include "engine/scene/Scene.h"
#include "framework/scenes/SceneLoadRequest.h"

namespace qm {

/// `None` is an operation that was refused and never started.
QM_ENUM(SceneOperationStatus, None, InProgress, Succeeded, Failed);

/// A load or an unload that a provider has started. Dropping it releases whatever it holds.
class ISceneAsyncOperation {
public:
    virtual ~ISceneAsyncOperation() = default;

    virtual SceneOperationStatus Status() const = 0;
    virtual SceneOperationType OperationType() const = 0;
    virtual float Progress() const = 0;
    virtual Task<> WaitForCompletionAsync() const = 0;

    bool IsDone() const {
        return Status() == SceneOperationStatus::Succeeded || Status() == SceneOperationStatus::Failed;
    }
};

class ISceneLoadAsyncOperation : public ISceneAsyncOperation {
public:
    virtual const std::string& SceneName() const = 0;
    /// The very scene that this operation loaded; none once that has gone.
    virtual Handle<Scene> GetScene() const = 0;
    /// Lets a load that was started without activation finish.
    virtual void ActivateScene() = 0;

    SceneOperationType OperationType() const final { return SceneOperationType::Load; }
    bool IsSceneLoaded() const { return GetScene() && GetScene()->IsLoaded(); }
};

class ISceneUnloadAsyncOperation : public ISceneAsyncOperation {
public:
    virtual const std::string& UnloadedSceneName() const = 0;

    SceneOperationType OperationType() const final { return SceneOperationType::Unload; }
    bool IsUnloadComplete() const { return Status() == SceneOperationStatus::Succeeded; }
};

/// One way of getting scenes into memory and out again.
class ISceneProvider {
public:
    virtual ~ISceneProvider() = default;

    /// The highest is asked first.
    virtual int Priority() const = 0;
    virtual bool SupportsScene(const std::string& sceneName) const = 0;
    virtual std::shared_ptr<ISceneLoadAsyncOperation> LoadAsync(const std::string& sceneName, LoadSceneMode mode,
                                                                bool allowActivation) = 0;
    virtual std::shared_ptr<ISceneUnloadAsyncOperation> UnloadAsync(const ISceneLoadAsyncOperation& loadOperation) = 0;
};

/// Serves the scenes that ship with the game.
class BuiltInSceneProvider : public ISceneProvider {
public:
    int Priority() const override { return 0; }
    bool SupportsScene(const std::string& sceneName) const override;
    std::shared_ptr<ISceneLoadAsyncOperation> LoadAsync(const std::string& sceneName, LoadSceneMode mode,
                                                        bool allowActivation) override;
    std::shared_ptr<ISceneUnloadAsyncOperation> UnloadAsync(const ISceneLoadAsyncOperation& loadOperation) override;
};

/// The providers by priority. The built-in one joins at the first lookup.
namespace SceneProviderRegistry {

/// Adds the built-in provider, once.
void Initialize();
void RegisterProvider(std::shared_ptr<ISceneProvider> provider);
/// Throws when none supports the scene.
std::shared_ptr<ISceneProvider> GetProviderFor(const std::string& sceneName);
void Reset();

}  // namespace SceneProviderRegistry
}  // namespace qm
