#pragma once

#include <coroutine>
#include <memory>

#include "core/async/Combinators.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

namespace detail {

struct RoutineState {
    static std::shared_ptr<RoutineState> StartOn(Component& owner);

    /// Destroys the frame; one that is executing goes at its next wait.
    void Unwind();
    /// Wakes those who await the routine, once its frame has gone.
    void Settle() const;

    std::coroutine_handle<> Frame;
    TaskSource<> Ended;
    bool IsExecuting = true;
    bool IsStopped = false;
};

class RoutinePromise;

}  // namespace detail

/// A member coroutine of a component that ends with it: when the component is destroyed, when its object is
/// deactivated, or on `Stop`. It is then unwound where it waits, so its scope guards run and nothing else does.
class Routine {
public:
    Routine() = default;

    bool IsRunning() const { return _state && _state->Frame && !_state->IsStopped; }
    void Stop() const;
    /// Ends when the routine does, for whatever reason.
    Task<> Ended() const { return _state ? _state->Ended.GetTask() : Task<>(); }
    detail::TaskAwaiter<void> operator co_await() const { return detail::TaskAwaiter<void>(Ended()); }

private:
    friend class detail::RoutinePromise;

    explicit Routine(std::shared_ptr<detail::RoutineState> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::RoutineState> _state;
};

class detail::RoutinePromise : public CoroutineFrame {
public:
    template <std::derived_from<Component> Owner, class... Rest>
    explicit RoutinePromise(Owner& owner, Rest&...) : CoroutineFrame(owner), _state(RoutineState::StartOn(owner)) {}
    ~RoutinePromise() { _state->Frame = nullptr; }

    Routine get_return_object();
    void return_void() {}
    void unhandled_exception();

    auto final_suspend() noexcept {
        struct Finisher : std::suspend_always {
            void await_suspend(std::coroutine_handle<>) noexcept { Promise->Finish(); }
            RoutinePromise* Promise;
        };
        return Finisher{{}, this};
    }

    template <class T>
    auto await_transform(Task<T> task) {
        struct Awaiter {
            bool await_ready() const { return !Promise->_state->IsStopped && Inner.await_ready(); }
            void await_suspend(std::coroutine_handle<> handle) {
                if (Promise->_state->IsStopped) return Promise->Finish();
                Promise->_state->IsExecuting = false;
                Inner.await_suspend(handle);
            }
            T await_resume() const {
                Promise->_state->IsExecuting = true;
                return Inner.await_resume();
            }

            TaskAwaiter<T> Inner;
            RoutinePromise* Promise;
        };
        return Awaiter{TaskAwaiter<T>(std::move(task)), this};
    }
    template <class Awaitable>
    auto await_transform(Awaitable awaitable) {
        return await_transform(AsTask(std::move(awaitable)));
    }

private:
    void Finish();

    std::shared_ptr<RoutineState> _state;
};

}  // namespace qm

template <class... Parameters>
struct std::coroutine_traits<qm::Routine, Parameters...> {
    static_assert(qm::detail::AreSafeParameters<Parameters...>, "A routine takes no reference, pointer or view.");
    using promise_type = qm::detail::RoutinePromise;
};
