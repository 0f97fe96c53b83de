/*
 * Loads named transitions and decides whether a window's conditional ones apply. Load turns a
 * settings resource into a transition through MakeTransition and shares it by path. Evaluate tests
 * a condition against the navigation step under way, and the Bind methods connect the fields to
 * their names in the markup.
 */
#include "ui/transitions/UITransition.h"

#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"
#include "ui/transitions/ITransitionTarget.h"
#include "ui/transitions/Transitions.h"

namespace qm {

QM_COMPONENT(UITransitionTarget);

void UITransitionTarget::Bind(Fields& fields) {
    fields.Value("_tag", _tag);
}

TransitionRef UITransitionSO::Load(std::string_view name) {
    const std::string path = fmt::format("Transitions/{}", name);
    return Resources::Cached<const UITransitionSO>(path, [&]() -> TransitionRef {
        // Without settings the result is null, so callers must allow for a name that loads
        // nothing.
        const auto settings = LoadSettings<TransitionSettings>(path);
        return settings ? MakeTransition(*settings) : nullptr;
    });
}

// All the demands that are set must hold together. With only previous="TitleWindow", a step from
// that window passes whatever comes next, and a missing context fails.
bool TransitionCondition::Evaluate(const std::optional<TransitionContext>& context) const {
    if (NeedsFirstWindow && !(context && context->IsFirstWindow)) return false;
    if (ExpectedPreviousWindowId && !(context && context->PreviousWindowId == ExpectedPreviousWindowId)) return false;
    return !ExpectedNextWindowId || (context && context->NextWindowId == ExpectedNextWindowId);
}

void ConditionalTransition::Bind(Fields& fields) {
    fields.Value("first", Condition.NeedsFirstWindow);
    fields.Value("previous", Condition.ExpectedPreviousWindowId);
    fields.Value("next", Condition.ExpectedNextWindowId);
    fields.Value("show", ShowTransition);
    fields.Value("hide", HideTransition);
}

}  // namespace qm
