#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Error.h"
#include "core/OrderedMap.h"

namespace qm {

/// Keeps spare instances for reuse, oldest out first. Any thread may use it, and a hook may call back into it.
/// An instance has one owner, the pool or the caller, so it cannot be given back twice.
template <class T>
class ObjectPool {
public:
    explicit ObjectPool(std::size_t capacity) : _capacity(capacity) {}
    virtual ~ObjectPool() = default;

    std::unique_ptr<T> Get() {
        const std::scoped_lock lock(_mutex);
        auto instance = _pool.empty() ? std::make_unique<T>() : TakeOldest();
        OnGet(*instance);
        return instance;
    }

    /// A full pool drops the instance.
    void Reclaim(std::unique_ptr<T> instance) {
        if (!instance) throw ArgumentError("instance");
        const std::scoped_lock lock(_mutex);
        if (_pool.size() >= _capacity) return OnRelease(*instance);
        OnReclaim(*_pool.emplace_back(std::move(instance)));
    }

    void ReleaseAll() {
        const std::scoped_lock lock(_mutex);
        while (!_pool.empty()) OnRelease(*TakeOldest());
    }

protected:
    virtual void OnGet(T& instance) = 0;
    virtual void OnReclaim(T& instance) = 0;
    virtual void OnRelease(T& instance) = 0;

private:
    std::unique_ptr<T> TakeOldest() {
        auto instance = std::move(_pool.front());
        _pool.pop_front();
        return instance;
    }

    std::deque<std::unique_ptr<T>> _pool;
    std::size_t _capacity;
    std::recursive_mutex _mutex;
};

/// A pool of containers, which are emptied as they come back.
template <class Container>
class ContainerPool final : public ObjectPool<Container> {
public:
    using ObjectPool<Container>::ObjectPool;

private:
    void OnGet(Container&) override {}
    void OnReclaim(Container& container) override { container.clear(); }
    void OnRelease(Container& container) override { container.clear(); }
};

template <class T>
using ListPool = ContainerPool<std::vector<T>>;
template <class T>
using QueuePool = ContainerPool<std::deque<T>>;
template <class Key, class Value>
using DictionaryPool = ContainerPool<OrderedMap<Key, Value>>;

}  // namespace qm
