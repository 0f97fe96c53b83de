/*
 * Draws a random threshold each time the state is entered, then sets the flag at the first update
 * that reaches it and stays quiet until the next entry.
 */
#include "framework/utils/components/SMB_SetBoolAfterNormalizedTime.h"

#include "core/Random.h"
#include "engine/scene/Fields.h"

namespace qm {

void SMB_SetBoolAfterNormalizedTime::Bind(Fields& fields) {
    fields.Value("_parameterName", _parameterName);
    fields.Value("_boolValue", _boolValue);
    fields.Value("_roundMaxTimeToInt", _roundMaxTimeToInt);
    fields.Value("_normalizedTimeRandomRange", _normalizedTimeRandomRange);
}

void SMB_SetBoolAfterNormalizedTime::OnStateEnter() {
    _isFinished = false;
    const float passes = Random::Shared().Range(_normalizedTimeRandomRange.x, _normalizedTimeRandomRange.y);
    // Halves go to the even neighbour, so 2.5 becomes 2 and 1.5 becomes 2 as well.
    _normalizedTimeThreshold = _roundMaxTimeToInt ? static_cast<float>(RoundHalfToEven(passes)) : passes;
}

void SMB_SetBoolAfterNormalizedTime::OnStateUpdate(float normalizedTime, const BoolSetter& setBool) {
    if (_isFinished || normalizedTime < _normalizedTimeThreshold) return;
    _isFinished = true;
    setBool(_parameterName, _boolValue);
}

}  // namespace qm
