/*
 * Stands in for address-keyed load and unload operations with types whose shared base constructor
 * throws, so neither can be created. The overrides only make the classes complete.
 */
#pragma once

#include <string>

#include "core/Error.h"
#include "framework/scenes/SceneProvider.h"

namespace qm {

/// An operation on a scene of an address-keyed catalog. The game ships without such a catalog, so making one throws
/// NotSupportedError.
template <class Interface>
class AddressableSceneOperation : public Interface {
public:
    SceneOperationStatus Status() const final { return SceneOperationStatus::None; }
    float Progress() const final { return 0; }
    Task<> WaitForCompletionAsync() const final { return {}; }

protected:
    explicit AddressableSceneOperation(const std::string& sceneName) : _sceneName(sceneName) {
        // Thrown while the base is being built, so the caller gets the error in place of an
        // operation. For "Town" it reads "Scene 'Town': address-keyed asset loading is not
        // enabled."
        throw NotSupportedError("Scene '" + sceneName + "': address-keyed asset loading is not enabled.");
    }

    std::string _sceneName;
};

class AddressableSceneLoadAsyncOperation final : public AddressableSceneOperation<ISceneLoadAsyncOperation> {
public:
    AddressableSceneLoadAsyncOperation(const std::string& sceneName, LoadSceneMode, bool /*allowActivation*/)
        : AddressableSceneOperation(sceneName) {}

    const std::string& SceneName() const override { return _sceneName; }
    Handle<Scene> GetScene() const override { return nullptr; }
    void ActivateScene() override {}
};

class AddressableSceneUnloadAsyncOperation final : public AddressableSceneOperation<ISceneUnloadAsyncOperation> {
public:
    // Takes the name from the load operation, which is read before the base constructor throws, so
    // that operation must still be alive.
    explicit AddressableSceneUnloadAsyncOperation(const ISceneLoadAsyncOperation& loadOperation)
        : AddressableSceneOperation(loadOperation.SceneName()) {}

    const std::string& UnloadedSceneName() const override { return _sceneName; }
};

}  // namespace qm
