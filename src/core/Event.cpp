#include "core/Event.h"

#include <algorithm>

namespace qm::detail {

void EventBase::Add(std::shared_ptr<Subscriber> subscriber) {
    auto next = std::make_shared<List>();
    if (_subscribers) {
        const bool isNamed = subscriber->Key != CallbackKey{};
        next->reserve(_subscribers->size() + 1);
        for (const auto& existing : *_subscribers) {
            if (!existing->IsLive()) continue;
            if (isNamed && existing->Owner == subscriber->Owner && existing->Key == subscriber->Key) return;
            next->push_back(existing);
        }
    }
    next->push_back(std::move(subscriber));
    _subscribers = std::move(next);
}

Subscription EventBase::AddScoped(std::shared_ptr<Subscriber> subscriber) {
    Add(subscriber);
    return Subscription([weak = std::weak_ptr(subscriber)] {
        if (const auto kept = weak.lock()) kept->IsRemoved = true;
    });
}

void EventBase::Remove(const LifeToken& owner, const CallbackKey& key) {
    if (!_subscribers) return;
    for (const auto& subscriber : *_subscribers) {
        if (subscriber->Owner == owner && subscriber->Key == key) subscriber->IsRemoved = true;
    }
}

void EventBase::Unsubscribe(const Tracked* owner) {
    if (!_subscribers) return;
    const LifeToken life = owner->Life();
    for (const auto& subscriber : *_subscribers) {
        if (subscriber->Owner == life) subscriber->IsRemoved = true;
    }
}

void EventBase::Clear() {
    if (!_subscribers) return;
    for (const auto& subscriber : *_subscribers) subscriber->IsRemoved = true;
    _subscribers.reset();
}

size_t EventBase::SubscriberCount() const {
    return _subscribers ? std::ranges::count_if(*_subscribers, &Subscriber::IsLive) : 0;
}

}  // namespace qm::detail
