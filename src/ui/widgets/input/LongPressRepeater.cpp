/*
 * A press arms a deadline, and the update raises a tick in the first frame that reaches it, then
 * sets the next one.
 */
#include "ui/widgets/input/LongPressRepeater.h"

#include "engine/Time.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(LongPressRepeater);

void LongPressRepeater::OnPointerDown(PointerEvent&) {
    _didRepeat = false;
    _isPressed = true;
    _nextRepeatAt = Time::UnscaledNow() + _holdSeconds;
}

void LongPressRepeater::Bind(Fields& fields) {
    fields.Value("_holdSeconds", _holdSeconds);
    fields.Value("_repeatIntervalSeconds", _repeatIntervalSeconds);
}

void LongPressRepeater::OnLoaded() {
    SetHoldSeconds(_holdSeconds);
    SetRepeatIntervalSeconds(_repeatIntervalSeconds);
}

void LongPressRepeater::Update() {
    if (!_isPressed || Time::UnscaledNow() < _nextRepeatAt) return;
    OnRepeatTick.Raise();
    _didRepeat = true;
    // Counted from now and not from the old deadline, so a slow frame gives one tick rather than a
    // burst.
    _nextRepeatAt = Time::UnscaledNow() + _repeatIntervalSeconds;
}

}  // namespace qm
