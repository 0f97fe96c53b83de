#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>

namespace qm {

/// Tells whether an object still lives, and may outlast it.
using LifeToken = std::shared_ptr<const bool>;

/// Base of anything that handles point at or that subscribes to events: both notice when its life ends.
/// A copy is a new object with a life of its own.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }

    bool IsAlive() const { return *_alive; }
    LifeToken Life() const { return _alive; }

protected:
    ~Tracked() { EndLife(); }

    /// For objects that die before their memory is freed.
    void EndLife() { *_alive = false; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// Base of objects with member coroutines. Made with `std::make_shared`, such an object's memory is kept until its
/// last coroutine ends.
class Shared : public Tracked, public std::enable_shared_from_this<Shared> {
public:
    virtual ~Shared() = default;
};

/// Shares the ownership of an object that was made with `std::make_shared`.
template <std::derived_from<Shared> T>
std::shared_ptr<T> SharedFrom(T* object) {
    return {std::const_pointer_cast<Shared>(object->shared_from_this()), object};
}

namespace detail {
[[noreturn]] void ThrowDeadHandle(const std::type_info& handleType, bool wasSet);
}

/// A reference that does not own its object, is false once the object is destroyed, and throws if used then.
/// `T` may be incomplete, or an interface of a tracked class.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*> && std::derived_from<U, Tracked>
    Handle(U* object) : _object(object), _life(object ? object->Life() : nullptr) {}

    template <class U>
        requires(!std::same_as<U, T>) && std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : _object(other.Get()), _life(other.Life()) {}

    /// Points at `object` for as long as `life` lasts.
    Handle(T* object, LifeToken life) : _object(object), _life(object ? std::move(life) : nullptr) {}

    explicit operator bool() const { return _life && *_life; }
    /// The object, or null when there is none or it is gone.
    T* Get() const { return *this ? _object : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) detail::ThrowDeadHandle(typeid(Handle), _life != nullptr);
        return *_object;
    }

    /// The same object as another type; empty when it is not one.
    template <class U>
    Handle<U> As() const {
        return {dynamic_cast<U*>(Get()), _life};
    }

    const LifeToken& Life() const { return _life; }

    /// Handles are equal when they name the same object, living or not, so a dead one can still be found in a map.
    friend bool operator==(const Handle& a, const Handle& b) { return a._life == b._life; }
    friend bool operator==(const Handle& handle, std::nullptr_t) { return !handle; }

private:
    T* _object = nullptr;
    LifeToken _life;
};

template <class T>
Handle(T*) -> Handle<T>;

}  // namespace qm

template <class T>
struct std::hash<qm::Handle<T>> {
    size_t operator()(const qm::Handle<T>& handle) const { return std::hash<qm::LifeToken>()(handle.Life()); }
};
