#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "framework/scenes/SceneLoadRequest.h"

namespace qm {

class ConditionSO;
class SceneTransitionDecorator;
class SceneTransitionDecorator_ProgressBased;

/// Dresses one request. It lives in the loader scene, so it outlasts the scene that is being unloaded.
class ISceneTransitionDecoratorLoader : public Component {
public:
    using Keys = std::vector<std::string>;
    using FailureHandler = std::function<void(const std::exception_ptr&)>;

    /// An instance of the template in the loader scene, which is opened if need be. Without a template, a loader that
    /// shows nothing.
    static Handle<ISceneTransitionDecoratorLoader> Create(const TemplateRef& loaderTemplate);

    virtual Task<> LoadAndShowRoutine(SceneTransitionDefinition definition, Keys overridingKeys,
                                      FailureHandler onFail) = 0;
    virtual Task<> PreProcessRoutine(FailureHandler onFail) = 0;
    virtual Task<> HideAndUnloadRoutine() = 0;
};

/// Which decorators dress the requests that meet a condition; without a condition, all requests.
struct DecoratorDefinition {
    void Bind(Fields& fields);
    bool IsValidFor(const SceneTransitionDefinition& definition) const;

    std::vector<std::string> DecoratorKeys;
    /// Handed to the pre-process decorators.
    std::vector<std::string> AddressableLabels;
    Handle<ConditionSO> Condition;
};

struct DecoratorType {
    void Bind(Fields& fields);

    std::string Key;
    bool IsMainDecorator = false;
    TemplateRef DecoratorTemplate;
};

/// Shows the decorators of the first definition that fits the request.
class SceneTransitionDecoratorLoader final : public ISceneTransitionDecoratorLoader {
public:
    static constexpr const char* EmptyMainDecoratorKey = "Empty";

    Task<> LoadAndShowRoutine(SceneTransitionDefinition definition, Keys overridingKeys,
                              FailureHandler onFail) override;
    Task<> PreProcessRoutine(FailureHandler onFail) override;
    Task<> HideAndUnloadRoutine() override;

    DecoratorDefinition FindDecoratorDefinitionFor(const SceneTransitionDefinition& definition) const;
    /// The known overriding keys come first, and a main decorator among them displaces the definition's main ones.
    Keys MergeDecoratorKeys(const Keys& definitionKeys, Keys overridingKeys) const;

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override { Dispose(); }

    const DecoratorType* FindType(const std::string& key) const;
    void MakeDecorator(const DecoratorType& type);
    Task<> WaitUntilAllAre(bool shown);
    Task<> ExecuteDecoratorProgressRoutine(Handle<SceneTransitionDecorator_ProgressBased> decorator,
                                           FailureHandler onFail);
    void Dispose();

    std::vector<Handle<SceneTransitionDecorator_ProgressBased>> _preProcessDecorators;
    std::vector<DecoratorDefinition> _decoratorDefinitions;
    std::vector<DecoratorType> _decoratorTypes;
    DecoratorDefinition _selectedDefinition;
    std::vector<Handle<SceneTransitionDecorator>> _decorators;
};

}  // namespace qm
