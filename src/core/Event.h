#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/Handle.h"
#include "core/ScopeGuard.h"

namespace qm {

/// Ends a subscription when it is destroyed, or on `Run()`.
using Subscription = ScopeGuard;

namespace detail {

/// Identifies a method or function by the bytes of its pointer.
using CallbackKey = std::array<char, 2 * sizeof(void*)>;

template <class Pointer>
CallbackKey KeyOf(Pointer pointer) {
    CallbackKey key{};
    static_assert(sizeof pointer <= sizeof key);
    std::memcpy(key.data(), &pointer, sizeof pointer);
    return key;
}

struct Subscriber {
    bool IsLive() const { return !IsRemoved && (!Owner || *Owner); }

    LifeToken Owner;
    CallbackKey Key{};
    bool IsRemoved = false;
};

/// Everything about an event that does not depend on its arguments.
class EventBase {
public:
    EventBase() = default;
    /// Subscribers belong to one object: a copy of it starts with none.
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }

    /// Removes everything that `owner` subscribed.
    void Unsubscribe(const Tracked* owner);
    void Clear();
    size_t SubscriberCount() const;

protected:
    using List = std::vector<std::shared_ptr<Subscriber>>;

    void Add(std::shared_ptr<Subscriber> subscriber);
    Subscription AddScoped(std::shared_ptr<Subscriber> subscriber);
    void Remove(const LifeToken& owner, const CallbackKey& key);

    /// Replaced, never edited, so that a raise in progress keeps the list it began with.
    std::shared_ptr<const List> _subscribers;
};

}  // namespace detail

/// Calls its subscribers in the order they subscribed. It may be raised again, changed or destroyed from inside a
/// call: one added meanwhile waits for the next raise, one removed is not called. A subscriber whose owner is gone is
/// dropped. An error thrown by a subscriber reaches whoever raised the event.
///
/// A callback takes the event's arguments or none. Its result is dropped, so it may be a task.
template <class... Args>
class Event : public detail::EventBase {
public:
    /// Subscribes a method of `owner`, or a lambda that lasts as long as `owner`. A method is subscribed at most once.
    template <std::derived_from<Tracked> Owner, class Callback>
    void Subscribe(Owner* owner, Callback callback) {
        if constexpr (std::is_member_function_pointer_v<Callback>) {
            Add(Make(owner->Life(), detail::KeyOf(callback), std::bind_front(callback, owner)));
        } else {
            Add(Make(owner->Life(), {}, std::move(callback)));
        }
    }

    /// Subscribes a free or static function, at most once.
    template <class Result, class... Parameters>
    void Subscribe(Result (*function)(Parameters...)) {
        Add(Make(nullptr, detail::KeyOf(function), function));
    }

    /// Subscribes for as long as the result is kept.
    template <class Callback>
    Subscription Watch(Callback callback) {
        return AddScoped(Make(nullptr, {}, std::move(callback)));
    }

    using EventBase::Unsubscribe;

    template <class Method>
    void Unsubscribe(const Tracked* owner, Method method) {
        Remove(owner->Life(), detail::KeyOf(method));
    }

    template <class Result, class... Parameters>
    void Unsubscribe(Result (*function)(Parameters...)) {
        Remove(nullptr, detail::KeyOf(function));
    }

    void Raise(Args... args) const {
        const auto subscribers = _subscribers;
        if (!subscribers) return;
        for (const auto& subscriber : *subscribers) {
            if (subscriber->IsLive()) static_cast<const Entry&>(*subscriber).Call(args...);
        }
    }

private:
    struct Entry : detail::Subscriber {
        std::function<void(Args...)> Call;
    };

    template <class Callback>
    static std::shared_ptr<Entry> Make(LifeToken owner, const detail::CallbackKey& key, Callback callback) {
        auto entry = std::make_shared<Entry>();
        entry->Owner = std::move(owner);
        entry->Key = key;
        if constexpr (std::is_invocable_v<Callback&, Args...>) {
            entry->Call = std::move(callback);
        } else {
            entry->Call = [callback = std::move(callback)](const Args&...) mutable { (void)callback(); };
        }
        return entry;
    }
};

}  // namespace qm
