#pragma once

#include <functional>
#include <string>

#include "core/Math.h"

namespace qm {

class Fields;

/// For a looping state of an animation: sets a flag once, after a random number of passes. Whoever plays the state
/// keeps one as a record and calls it.
class SMB_SetBoolAfterNormalizedTime {
public:
    using BoolSetter = std::function<void(const std::string& parameterName, bool value)>;

    void Bind(Fields& fields);

    void OnStateEnter();
    /// `normalizedTime` grows by 1 with each pass through the state.
    void OnStateUpdate(float normalizedTime, const BoolSetter& setBool);

private:
    std::string _parameterName;
    bool _boolValue = false;
    bool _roundMaxTimeToInt = false;
    Vec2 _normalizedTimeRandomRange{1, 3};
    bool _isFinished = false;
    float _normalizedTimeThreshold = 0;
};

}  // namespace qm
