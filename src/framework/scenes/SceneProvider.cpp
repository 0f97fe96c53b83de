/*
 * Picks the provider that serves a scene, and wraps the engine's own loads and unloads in the
 * common operation interface. A lookup adds the built-in provider if need be, then asks the
 * providers from the highest priority down. The built-in one starts the engine's operation while
 * the wrapper is being constructed, and the wrapper then reports on it. The providers are shared
 * by the whole process.
 */
#include "framework/scenes/SceneProvider.h"

#include <algorithm>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/TypeName.h"
#include "core/text/Strings.h"
#include "framework/scenes/SceneCatalog.h"
#include "framework/scenes/SceneManagerHelper.h"

namespace qm {
namespace {

/// Follows an operation of the engine, which starts none when it refuses.
template <class Interface>
class BuiltInOperation : public Interface {
public:
    BuiltInOperation(std::string sceneName, std::shared_ptr<SceneOperation> operation)
        : _sceneName(std::move(sceneName)), _operation(std::move(operation)) {}

    // Worked out anew at each call. Once the engine is done, the outcome rests on what can be seen
    // of the scene, not on the engine's word. A refused operation stays at `None`, for which
    // `IsDone` is false, so whoever polls `IsDone` must look for `None` as well.
    SceneOperationStatus Status() const final {
        if (!_operation) return SceneOperationStatus::None;
        if (!_operation->IsDone()) return SceneOperationStatus::InProgress;
        return HasTakenEffect() ? SceneOperationStatus::Succeeded : SceneOperationStatus::Failed;
    }
    float Progress() const final { return _operation ? _operation->Progress : 0; }
    Task<> WaitForCompletionAsync() const final { return _operation ? _operation->Completion : Task<>(); }

protected:
    virtual bool HasTakenEffect() const = 0;

    std::string _sceneName;
    std::shared_ptr<SceneOperation> _operation;
};

class BuiltInSceneLoadAsyncOperation final : public BuiltInOperation<ISceneLoadAsyncOperation> {
public:
    BuiltInSceneLoadAsyncOperation(const std::string& sceneName, LoadSceneMode mode, bool allowActivation)
        : BuiltInOperation(sceneName, Scenes::LoadAsync(sceneName, mode)) {
        // After a refusal no scene was added, and the last one in the list would be somebody
        // else's.
        if (!_operation) return;
        _operation->AllowActivation = allowActivation;
        // Relies on the engine appending the new scene as soon as the load starts, so nothing that
        // opens a scene may come in between. A search by name could find an older scene of the
        // same name.
        _scene = Scenes::All().back();
    }

    const std::string& SceneName() const override { return _sceneName; }
    Handle<Scene> GetScene() const override { return _scene; }

    void ActivateScene() override {
        // The exchange yields the earlier value: a load started without activation is released
        // silently, while a second call, or a load that was free to activate from the start, gets
        // the warning.
        if (_operation && std::exchange(_operation->AllowActivation, true)) {
            Log::Warning("Scene({}) is already activated.", _sceneName);
        }
    }

private:
    // Goes by the handle, so a load that has succeeded reads as `Failed` once its scene is gone.
    bool HasTakenEffect() const override { return IsSceneLoaded(); }

    Handle<Scene> _scene;
};

class BuiltInSceneUnloadAsyncOperation final : public BuiltInOperation<ISceneUnloadAsyncOperation> {
public:
    explicit BuiltInSceneUnloadAsyncOperation(const std::string& sceneName)
        : BuiltInOperation(sceneName, Scenes::UnloadAsync(sceneName)) {}

    const std::string& UnloadedSceneName() const override { return _sceneName; }

private:
    bool HasTakenEffect() const override { return !SceneManagerHelper::IsSceneLoaded(_sceneName); }
};

// The flag sits beside the list so that both are reset together.
struct Registry {
    std::vector<std::shared_ptr<ISceneProvider>> Providers;
    bool IsInitialized = false;
};

ProcessState<Registry> registry;

}  // namespace

bool BuiltInSceneProvider::SupportsScene(const std::string& sceneName) const {
    return SceneTypeResolver::IsBuiltInScene(sceneName);
}

std::shared_ptr<ISceneLoadAsyncOperation> BuiltInSceneProvider::LoadAsync(const std::string& sceneName,
                                                                          LoadSceneMode mode, bool allowActivation) {
    return std::make_shared<BuiltInSceneLoadAsyncOperation>(sceneName, mode, allowActivation);
}

std::shared_ptr<ISceneUnloadAsyncOperation> BuiltInSceneProvider::UnloadAsync(
    const ISceneLoadAsyncOperation& loadOperation) {
    return std::make_shared<BuiltInSceneUnloadAsyncOperation>(loadOperation.SceneName());
}

void SceneProviderRegistry::Initialize() {
    // The flag is set before registering, so later calls return at once. Providers registered
    // earlier stay, and the count in the log includes them.
    if (std::exchange(registry->IsInitialized, true)) return;
    RegisterProvider(std::make_shared<BuiltInSceneProvider>());
    Log::Info("[SceneProviderRegistry] Initialized with {} providers", registry->Providers.size());
}

void SceneProviderRegistry::RegisterProvider(std::shared_ptr<ISceneProvider> provider) {
    if (!provider) throw ArgumentError("provider");
    // Compares pointers: the same instance is not added twice, but two instances of one class both
    // are.
    if (std::ranges::count(registry->Providers, provider) > 0) return;
    registry->Providers.push_back(std::move(provider));
    // Highest priority first; the stable sort keeps equal ones in order of registration. A
    // provider of priority 0 that is registered before the first lookup is therefore asked before
    // the built-in one, and after it if registered later.
    std::ranges::stable_sort(registry->Providers, std::greater(), &ISceneProvider::Priority);
}

std::shared_ptr<ISceneProvider> SceneProviderRegistry::GetProviderFor(const std::string& sceneName) {
    SceneManagerHelper::RequireSceneName(sceneName);
    Initialize();
    std::vector<std::string> asked;
    for (const auto& provider : registry->Providers) {
        // A reference to the object lets `typeid` give the concrete class for the error text.
        const ISceneProvider& candidate = *provider;
        if (candidate.SupportsScene(sceneName)) return provider;
        asked.push_back(TypeName(typeid(candidate)));
    }
    throw InvalidOperationError(
        fmt::format("No scene provider found for '{}'.\nAvailable providers: {}\nCheck whether the scene is in the "
                    "build's scene list or in the address-keyed asset catalog.",
                    sceneName, Join(asked, ", ")));
}

void SceneProviderRegistry::Reset() {
    registry.Reset();
}

}  // namespace qm
