#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/Error.h"
#include "core/Handle.h"
#include "core/ScopeGuard.h"

namespace qm {

template <class T = void>
class Task;

namespace detail {

/// The outcome of a task and those who wait for it.
class TaskState {
public:
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    /// Logs an error that nobody looked at.
    ~TaskState();

    bool IsDone() const { return _isDone; }
    const std::exception_ptr& Failure() const { return _failure; }
    bool IsCancelled() const;
    /// Settles the task, with a failure or without, and wakes the waiters in their order.
    void Finish(std::exception_ptr failure = nullptr);
    void ThrowIfFailed();

    void AddWaiter(const void* key, std::function<void()> wake);
    void RemoveWaiter(const void* key);
    bool HasWaiters() const { return !_waiters.empty(); }

private:
    struct Waiter {
        const void* Key;
        std::function<void()> Wake;
    };

    std::vector<Waiter> _waiters;
    std::exception_ptr _failure;
    bool _isDone = false;
    bool _isObserved = false;
};

template <class T>
struct TaskResult : TaskState {
    std::optional<T> Value;
};
template <>
struct TaskResult<void> : TaskState {};

/// What every coroutine's promise has: a hold on its object, and a place in the list of unfinished coroutines.
class CoroutineFrame {
public:
    CoroutineFrame() { Link(); }
    template <class First, class... Rest>
    explicit CoroutineFrame(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Shared, First>) _object = first.weak_from_this().lock();
        Link();
    }
    CoroutineFrame(const CoroutineFrame&) = delete;
    ~CoroutineFrame();

    std::suspend_never initial_suspend() noexcept { return {}; }

    static void AbandonAll();

protected:
    std::coroutine_handle<> _handle;

private:
    void Link();

    std::shared_ptr<const Shared> _object;
    CoroutineFrame* _older = nullptr;
    CoroutineFrame* _newer = nullptr;
};

template <class T>
class TaskPromiseBase : public CoroutineFrame {
public:
    using CoroutineFrame::CoroutineFrame;

    void unhandled_exception() { _failure = std::current_exception(); }

    /// Frees the frame, and with it the coroutine's scope guards and parameters, before anybody is woken.
    auto final_suspend() noexcept {
        struct Finisher : std::suspend_always {
            void await_suspend(std::coroutine_handle<> handle) noexcept {
                const auto state = std::move(Promise->_state);
                auto failure = std::move(Promise->_failure);
                handle.destroy();
                state->Finish(std::move(failure));
            }
            TaskPromiseBase* Promise;
        };
        return Finisher{{}, this};
    }

protected:
    std::shared_ptr<TaskResult<T>> _state = std::make_shared<TaskResult<T>>();
    std::exception_ptr _failure;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;

    Task<T> get_return_object() {
        this->_handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
        return Task<T>(this->_state);
    }
    void return_value(T value) { this->_state->Value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;

    Task<> get_return_object();
    void return_void() {}
};

/// Suspends a coroutine until a task is done. Destroying the coroutine meanwhile withdraws it from the task.
template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(Task<T> task) : _task(std::move(task)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (_task._state) _task._state->RemoveWaiter(this);
    }

    bool await_ready() const { return _task.IsDone(); }
    void await_suspend(std::coroutine_handle<> handle) { _task._state->AddWaiter(this, handle); }
    T await_resume() const { return _task.Result(); }

private:
    Task<T> _task;
};

template <class T>
inline constexpr bool IsView = std::is_same_v<T, std::string_view>;
template <class T, size_t Extent>
inline constexpr bool IsView<std::span<T, Extent>> = true;

/// A coroutine outlives its caller's arguments, so it must own its parameters. A literal is the one pointer allowed.
template <class T>
inline constexpr bool IsOwnedParameter =
    !std::is_reference_v<T> && !IsView<T> && (!std::is_pointer_v<T> || std::is_same_v<T, const char*>);

/// The first parameter may also be the object of a member coroutine. (A lambda's type is still incomplete here.)
template <class T, class Object = std::remove_cvref_t<T>>
concept IsSharedObject = std::is_lvalue_reference_v<T> && sizeof(Object) > 0 && std::is_base_of_v<Shared, Object>;

template <class... Parameters>
inline constexpr bool AreSafeParameters = true;
template <class First, class... Rest>
inline constexpr bool AreSafeParameters<First, Rest...> =
    (IsOwnedParameter<First> || IsSharedObject<First>) && (IsOwnedParameter<Rest> && ...);

}  // namespace detail

/// The result of work that takes frames. A function that returns one and uses `co_await` starts at once and resumes
/// on the main thread. Tasks are copied freely and may have many waiters; an error that none of them sees is logged.
///
/// A coroutine takes its parameters by value, is never a lambda, and as a member needs a class derived from `Shared`.
template <class T>
class [[nodiscard]] Task {
public:
    using ResultType = T;

    /// A `Task<>` that is already done. Of any other task it is an empty slot, without a result.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskResult<T>> state) : _state(std::move(state)) {}

    bool IsDone() const { return !_state || _state->IsDone(); }
    /// Ended by an error, cancellation included.
    bool IsFailed() const { return _state && _state->Failure(); }
    bool IsCancelled() const { return _state && _state->IsCancelled(); }

    /// The result of a task that is done; throws its error.
    T Result() const {
        if (!IsDone() || (!_state && !std::is_void_v<T>)) throw InvalidOperationError("The task has no result yet.");
        if (_state) _state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                return *_state->Value;
            } else {
                return std::move(*_state->Value);
            }
        }
    }

    /// Lets the task run on without a waiter.
    void Forget() const {}

    /// Calls back when the task ends in any way; at once if it has. The callback must not own the task.
    void OnDone(std::function<void()> callback) const {
        IsDone() ? callback() : _state->AddWaiter(nullptr, std::move(callback));
    }

    /// Like `OnDone`, for as long as the result is kept.
    ScopeGuard Watch(std::function<void()> callback) const {
        if (IsDone()) {
            callback();
            return {};
        }
        const auto key = std::make_shared<char>();
        _state->AddWaiter(key.get(), std::move(callback));
        return ScopeGuard([state = _state, key] { state->RemoveWaiter(key.get()); });
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(*this); }

private:
    friend class detail::TaskAwaiter<T>;

    std::shared_ptr<detail::TaskResult<T>> _state;
};

inline Task<> detail::TaskPromise<void>::get_return_object() {
    _handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
    return Task<>(_state);
}

/// A task that is settled by hand, on the main thread. Copies share it, the first outcome holds, and waiters resume
/// inside the call that settles it.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsDone() const { return _state->IsDone(); }
    /// True when nobody holds or awaits the task any more, so that settling it would have no effect.
    bool IsUnwanted() const { return _state.use_count() == 1 && !_state->HasWaiters(); }

    bool SetResult() const
        requires std::is_void_v<T>
    {
        return SetError(std::exception_ptr());
    }
    bool SetResult(std::conditional_t<std::is_void_v<T>, std::monostate, T> value) const
        requires(!std::is_void_v<T>)
    {
        if (!IsDone()) _state->Value.emplace(std::move(value));
        return SetError(std::exception_ptr());
    }
    bool SetError(std::exception_ptr error) const {
        if (IsDone()) return false;
        // A waiter may well destroy this source.
        const auto state = _state;
        state->Finish(std::move(error));
        return true;
    }
    template <std::derived_from<std::exception> E>
    bool SetError(E error) const {
        return SetError(std::make_exception_ptr(std::move(error)));
    }
    bool Cancel() const { return SetError(CancelledError()); }

private:
    std::shared_ptr<detail::TaskResult<T>> _state = std::make_shared<detail::TaskResult<T>>();
};

/// A task that already has its result.
template <class T>
Task<T> TaskFromResult(T value) {
    const TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}

/// Unwinds every unfinished coroutine without resuming it. The engine does this as it shuts down.
void AbandonAllTasks();

}  // namespace qm

template <class T, class... Parameters>
struct std::coroutine_traits<qm::Task<T>, Parameters...> {
    static_assert(qm::detail::AreSafeParameters<Parameters...>,
                  "A coroutine takes no reference, pointer or view, is no lambda, and as a member needs a "
                  "class derived from Shared.");
    using promise_type = qm::detail::TaskPromise<T>;
};
