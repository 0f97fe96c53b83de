/*
 * Implements what decorators and their configs share: reading their fields, applying the configs
 * and the default check for work to do.
 */
#include "framework/scenes/decorators/SceneTransitionDecorator.h"

#include "engine/scene/Fields.h"
#include "framework/utils/ConditionSO.h"

namespace qm {

QM_COMPONENT(SceneTransitionDecorator_Empty);

void SceneTransitionDecoratorConfig::Bind(Fields& fields) {
    fields.Optional("_condition", _condition);
}

bool SceneTransitionDecoratorConfig::IsConditionMet() const {
    // Asked without arguments, so a condition that examines the request finds none here.
    return !_condition || _condition->IsMet();
}

void SceneTransitionDecorator::Bind(Fields& fields) {
    fields.Value("_needToWaitUntilShown", _needToWaitUntilShown);
    fields.Optional("_configs", _configs);
}

void SceneTransitionDecorator::ApplyConfigs() {
    // In listed order, so a later config can overwrite an earlier one.
    for (const auto& config : _configs) {
        if (config->IsConditionMet()) config->Apply();
    }
}

// Wraps the synchronous check for decorators that need no waiting to decide. The keys come by
// value because the coroutine may outlive the caller's set.
Task<bool> SceneTransitionDecorator_ProgressBased::NeedProgressAsync(std::set<std::string> keysToLoad,
                                                                     CancellationToken token) {
    token.ThrowIfCancelled();
    co_return NeedProgress(keysToLoad);
}

}  // namespace qm
