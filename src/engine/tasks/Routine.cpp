/*
 * Ties coroutines to the component that owns them and ends them on Stop, on Finish or when their
 * owner goes.
 */
#include "engine/tasks/Routine.h"

#include "core/Log.h"

namespace qm {

void Routine::Stop() const {
    // The routine's own clean-up may replace this handle.
    if (const auto state = _state) {
        state->Unwind();
        state->Settle();
    }
}

namespace detail {

std::shared_ptr<RoutineState> RoutineState::StartOn(Component& owner) {
    // Ended routines are swept out whenever a new one starts.
    std::erase_if(owner._routines, [](const auto& routine) { return !routine->Frame; });
    auto state = owner._routines.emplace_back(std::make_shared<RoutineState>());
    state->IsStopped = owner._isBeingDestroyed;
    return state;
}

void RoutineState::Unwind() {
    IsStopped = true;
    // A running coroutine cannot be destroyed, so it is just marked; Finish clears IsExecuting and
    // stops it again. Frame is emptied first, so a Stop during clean-up does not destroy it twice.
    if (Frame && !IsExecuting) std::exchange(Frame, nullptr).destroy();
}

void RoutineState::Settle() const {
    if (!Frame) Ended.SetResult();
}

Routine RoutinePromise::get_return_object() {
    _state->Frame = _handle = std::coroutine_handle<RoutinePromise>::from_promise(*this);
    return Routine(_state);
}

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const CancelledError&) {
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void RoutinePromise::Finish() {
    _state->IsExecuting = false;
    Routine(_state).Stop();
}

}  // namespace detail
}  // namespace qm
