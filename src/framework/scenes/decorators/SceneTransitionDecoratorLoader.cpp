/*
 * Puts decorators over the screen for one scene request and takes them away again.
 * `LoadAndShowRoutine` picks the definition, makes its decorators in the loader scene and waits
 * until they are shown. `PreProcessRoutine` has to come after it, since it takes its labels from
 * the definition picked there. `HideAndUnloadRoutine` ends the request by hiding and destroying
 * the decorators. Failures on the way are reported through the `onFail` handler.
 */
#include "framework/scenes/decorators/SceneTransitionDecoratorLoader.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/SceneLoaderSettings.h"
#include "framework/scenes/SceneManagerHelper.h"
#include "framework/scenes/decorators/SceneTransitionDecorator.h"
#include "framework/utils/ConditionSO.h"

namespace qm {
namespace {

// Stands in when no loader template is configured, so callers need no special case.
class NullDecoratorLoaderComponent final : public ISceneTransitionDecoratorLoader {
public:
    Task<> LoadAndShowRoutine(SceneTransitionDefinition, Keys, FailureHandler) override { return {}; }
    Task<> PreProcessRoutine(FailureHandler) override { return {}; }
    Task<> HideAndUnloadRoutine() override { return {}; }
};

// Takes over a new object: either it ends up in the loader scene or it is destroyed and the call
// throws. A null object, as from a missing template, throws too.
template <class T>
Handle<T> PlaceInLoaderScene(const Handle<SceneObject>& object, std::string_view componentName) {
    const Handle<T> component = object ? object->GetComponent<T>() : nullptr;
    if (!component) {
        DestroyObject(object);
        throw InvalidOperationError(fmt::format("Failed to get component of {}", componentName));
    }
    const char* sceneName = SceneLoaderSettings::LoaderSceneName;
    // The move throws for a scene that is not open, so the first object to arrive opens it.
    if (!SceneManagerHelper::IsSceneLoaded(sceneName)) Scenes::CreateEmpty(sceneName);
    SceneManagerHelper::MoveSceneObjectToScene(*object, sceneName);
    return component;
}

/// A decorator that has gone keeps nobody waiting.
Task<> WaitUntilItIs(bool shown, Handle<SceneTransitionDecorator> decorator) {
    // The handle is captured by value because the wait outlives this call.
    return WaitUntil([=] { return !decorator || decorator->IsShown() == shown; });
}

}  // namespace

QM_COMPONENT(SceneTransitionDecoratorLoader);

Handle<ISceneTransitionDecoratorLoader> ISceneTransitionDecoratorLoader::Create(const TemplateRef& loaderTemplate) {
    const auto object = loaderTemplate ? loaderTemplate->Instantiate() : SceneObject::Create("[NullDecoratorLoader]");
    if (!loaderTemplate) object->AddComponent<NullDecoratorLoaderComponent>();
    return PlaceInLoaderScene<ISceneTransitionDecoratorLoader>(object, "SceneTransitionDecoratorLoader");
}

void DecoratorDefinition::Bind(Fields& fields) {
    fields.Value("_keys", DecoratorKeys);
    fields.Value("_labels", AddressableLabels);
    fields.Optional("_condition", Condition);
}

bool DecoratorDefinition::IsValidFor(const SceneTransitionDefinition& definition) const {
    // The request goes in as the first argument, which is where `SceneTransitionCondition` looks
    // for it.
    return !Condition || Condition->IsMet({definition});
}

void DecoratorType::Bind(Fields& fields) {
    fields.Value("_key", Key);
    fields.Value("_isMain", IsMainDecorator);
    fields.Value("_template", DecoratorTemplate);
}

void SceneTransitionDecoratorLoader::Bind(Fields& fields) {
    fields.Optional("_preProcessDecorators", _preProcessDecorators);
    fields.Records("_definition", _decoratorDefinitions);
    fields.Records("_decorator", _decoratorTypes);
}

Task<> SceneTransitionDecoratorLoader::LoadAndShowRoutine(SceneTransitionDefinition definition, Keys overridingKeys,
                                                          FailureHandler onFail) {
    _selectedDefinition = FindDecoratorDefinitionFor(definition);
    std::vector<const DecoratorType*> types;
    for (const std::string& key : MergeDecoratorKeys(_selectedDefinition.DecoratorKeys, std::move(overridingKeys))) {
        // Keys without a configured type drop out here, including the fallback key if no type
        // bears it.
        if (const DecoratorType* type = FindType(key)) types.push_back(type);
    }
    if (types.empty()) co_return;

    co_await NextFrame();
    // The loader may have been destroyed during the frame, and its members must not be touched
    // then.
    if (!IsAlive()) co_return;
    try {
        // All are made before the first is shown, so a failure here leaves none on show. Those
        // already made stay in `_decorators` until `Dispose`.
        for (const DecoratorType* type : types) MakeDecorator(*type);
    } catch (...) {
        onFail(std::current_exception());
        throw;
    }
    for (const auto& decorator : _decorators) decorator->Show();
    co_await WaitUntilAllAre(true);
}

Task<> SceneTransitionDecoratorLoader::PreProcessRoutine(FailureHandler onFail) {
    const auto& labels = _selectedDefinition.AddressableLabels;
    for (const auto& decorator : _preProcessDecorators) {
        bool needsProgress = false;
        try {
            // The set drops repeated labels. An empty handle is skipped.
            needsProgress = decorator && co_await decorator->NeedProgressAsync({labels.begin(), labels.end()}, {});
        } catch (...) {
            Log::Exception(std::current_exception());
            onFail(std::current_exception());
            // Without the setting, the failed decorator is passed over, as `needsProgress` is
            // still false, and the next one gets its turn.
            if (SceneLoaderSettings::Instance().AbortOnDecoratorFailure) co_return;
        }
        if (needsProgress) co_await ExecuteDecoratorProgressRoutine(decorator, onFail);
    }
}

// Runs one pre-process decorator from show to hide. These are existing objects that are switched
// on and off, not made and destroyed per request.
Task<> SceneTransitionDecoratorLoader::ExecuteDecoratorProgressRoutine(
    Handle<SceneTransitionDecorator_ProgressBased> decorator, FailureHandler onFail) {
    SetActive(decorator, true);
    decorator->Initialize();
    decorator->Show();
    co_await WaitUntilItIs(true, decorator);

    // Kept for later, because a `catch` block cannot contain `co_await` and the decorator has to
    // be hidden first.
    std::exception_ptr failure;
    try {
        co_await decorator->ProgressRoutine();
    } catch (...) {
        failure = std::current_exception();
    }

    try {
        decorator->Hide();
    } catch (const std::exception& error) {
        // After a failed progress the error from hiding is merely logged, so that the first
        // failure is the one reported.
        if (!failure) throw;
        Log::Error("[SceneTransitionDecoratorLoader] Cleanup failed: {}", error.what());
    }
    // After a failure the decorator is switched off without waiting for it to finish hiding.
    if (!failure) co_await WaitUntilItIs(false, decorator);
    SetActive(decorator, false);
    if (failure) {
        Log::Exception(failure);
        onFail(failure);
    }
}

Task<> SceneTransitionDecoratorLoader::HideAndUnloadRoutine() {
    // All start hiding together; the wait comes afterwards.
    for (const auto& decorator : _decorators) {
        if (decorator) decorator->Hide();
    }
    co_await WaitUntilAllAre(false);
    Dispose();
}

DecoratorDefinition SceneTransitionDecoratorLoader::FindDecoratorDefinitionFor(
    const SceneTransitionDefinition& definition) const {
    // The first match wins, so a definition without a condition shuts out those listed after it.
    for (const DecoratorDefinition& candidate : _decoratorDefinitions) {
        if (candidate.IsValidFor(definition)) return candidate;
    }
    return {.DecoratorKeys = {EmptyMainDecoratorKey}};
}

// Say `Sheet` and `Fade` are main types and `Spinner` is not. Definition keys `Fade`, `Spinner`
// with overriding keys `Sheet`, `Nope` give `Sheet`, `Spinner`: the unknown `Nope` is erased, and
// `Sheet` displaces `Fade`. With `Nope` alone as override, the definition's keys stay as they are.
SceneTransitionDecoratorLoader::Keys SceneTransitionDecoratorLoader::MergeDecoratorKeys(const Keys& definitionKeys,
                                                                                        Keys overridingKeys) const {
    const auto isMain = [this](const std::string& key) { return FindType(key) && FindType(key)->IsMainDecorator; };
    Keys keys = std::move(overridingKeys);
    std::erase_if(keys, [this](const std::string& key) { return !FindType(key); });
    const bool displacesMain = std::ranges::any_of(keys, isMain);
    for (const std::string& key : definitionKeys) {
        if (!displacesMain || !isMain(key)) keys.push_back(key);
    }
    return keys;
}

// The pointer leads into `_decoratorTypes` and holds while that list is unchanged. If a key occurs
// twice, the first entry is found.
const DecoratorType* SceneTransitionDecoratorLoader::FindType(const std::string& key) const {
    const auto found = std::ranges::find(_decoratorTypes, key, &DecoratorType::Key);
    return found == _decoratorTypes.end() ? nullptr : &*found;
}

void SceneTransitionDecoratorLoader::MakeDecorator(const DecoratorType& type) {
    const auto object = type.DecoratorTemplate ? type.DecoratorTemplate->Instantiate() : nullptr;
    const auto decorator = PlaceInLoaderScene<SceneTransitionDecorator>(object, "SceneTransitionDecorator");
    // Stored before it is set up, so that `Dispose` still reaches it if a config throws.
    _decorators.push_back(decorator);
    decorator->Initialize();
    decorator->ApplyConfigs();
}

Task<> SceneTransitionDecoratorLoader::WaitUntilAllAre(bool shown) {
    // The copy keeps the loop valid if `Dispose` runs during a wait. Waiting in turn takes no
    // longer than the slowest: with 0.2 and 0.5 seconds to go, it ends after about 0.5.
    const auto decorators = _decorators;
    for (const auto& decorator : decorators) co_await WaitUntilItIs(shown, decorator);
}

// Also called from `OnDestroy`, for decorators whose request ended without `HideAndUnloadRoutine`.
void SceneTransitionDecoratorLoader::Dispose() {
    DestroyObjects(_decorators);
}

}  // namespace qm
