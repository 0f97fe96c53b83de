/*
 * Loads the fields of conditions and evaluates a collection as one condition. Its members are
 * asked through IsMet, so their own inversion is applied before that of the collection.
 */
#include "framework/utils/ConditionSO.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ConditionSOCollection);

void ConditionSO::Bind(Fields& fields) {
    fields.Value("_invertedEvaluation", _invertedEvaluation);
}

void ConditionSOCollection::Bind(Fields& fields) {
    ConditionSO::Bind(fields);
    fields.Optional("_conditions", _conditions);
    fields.Value("_checkConditionType", _checkConditionType);
}

bool ConditionSOCollection::IsMetInternal(const Arguments& arguments) const {
    const auto isMet = [&](const Handle<ConditionSO>& condition) { return condition->IsMet(arguments); };
    // Stops at the first member that decides. With no members, And is met and Or is not.
    return _checkConditionType == CheckConditionType::And ? std::ranges::all_of(_conditions, isMet)
                                                          : std::ranges::any_of(_conditions, isMet);
}

}  // namespace qm
