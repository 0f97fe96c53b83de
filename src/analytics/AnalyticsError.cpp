/*
 * Carries failures from the place where they are caught to whoever listens. `ReportCaughtFailure`
 * wraps the exception in flight and sends it through `Analytics::ReportError` to `Raise`, which
 * calls the handlers one by one. Plain functions and watched handlers share one locked list, so
 * they are called in a common order.
 */
#include "analytics/AnalyticsError.h"

#include <algorithm>
#include <list>
#include <mutex>

#include "analytics/Analytics.h"
#include "core/Error.h"

namespace qm {

struct AnalyticsErrorNotice::Subscribers {
    struct Entry {
        // Null for an entry made by `Watch`, which is removed through its iterator instead.
        Function Key;
        std::function<void(const AnalyticsError&)> Call;
    };

    std::mutex Gate;
    // A list, because each subscription keeps an iterator that must stay valid while other entries
    // come and go.
    std::list<Entry> Entries;
};

std::exception_ptr AnalyticsError::AsException() const {
    return Exception ? Exception : std::make_exception_ptr(Error(fmt::format("[Analytics] {}: {}", Type, Message)));
}

std::shared_ptr<AnalyticsErrorNotice::Subscribers> AnalyticsErrorNotice::MakeSubscribers() {
    return std::make_shared<Subscribers>();
}

void AnalyticsErrorNotice::Subscribe(Function function) {
    auto& [gate, entries] = *_subscribers;
    const std::scoped_lock lock(gate);
    if (std::ranges::find(entries, function, &Subscribers::Entry::Key) == entries.end()) {
        entries.push_back({function, function});
    }
}

void AnalyticsErrorNotice::Unsubscribe(Function function) {
    const std::scoped_lock lock(_subscribers->Gate);
    _subscribers->Entries.remove_if([&](const Subscribers::Entry& entry) { return entry.Key == function; });
}

Subscription AnalyticsErrorNotice::Watch(std::function<void(const AnalyticsError&)> handler) {
    auto& [gate, entries] = *_subscribers;
    const std::scoped_lock lock(gate);
    const auto entry = entries.insert(entries.end(), {nullptr, std::move(handler)});
    // Shares ownership of the list, so the subscription may end after the notice itself is gone.
    // The removal must run only once, as the iterator is dead afterwards.
    return Subscription([subscribers = _subscribers, entry] {
        const std::scoped_lock removing(subscribers->Gate);
        subscribers->Entries.erase(entry);
    });
}

bool AnalyticsErrorNotice::HasSubscribers() const {
    const std::scoped_lock lock(_subscribers->Gate);
    return !_subscribers->Entries.empty();
}

void AnalyticsErrorNotice::Raise(const AnalyticsError& error) const {
    std::unique_lock lock(_subscribers->Gate);
    // Handlers are called from a copy with the gate open, so one may subscribe, unsubscribe or
    // raise without blocking itself. A handler removed during a raise may therefore still get that
    // notice.
    const auto entries = _subscribers->Entries;
    lock.unlock();
    for (const auto& entry : entries) {
        try {
            entry.Call(error);
        } catch (...) {
            // A handler's failure must not become another notice, nor keep this one from the other handlers.
        }
    }
}

// `failure` must hold an exception; rethrowing a null pointer is undefined.
std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error.";
    }
}

void ReportCaughtFailure(AnalyticsErrorType type, std::string_view context, std::string eventId) {
    try {
        // Throws the current exception again to sort it by type, so this must be called from
        // within a catch block. With no exception in flight, the bare throw ends the process.
        throw;
    } catch (const CancelledError&) {
    } catch (...) {
        const auto failure = std::current_exception();
        Analytics::ReportError({.Type = type,
                                .Message = std::string(context) + MessageOf(failure),
                                .EventId = std::move(eventId),
                                .Exception = failure});
    }
}

}  // namespace qm
