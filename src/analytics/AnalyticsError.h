#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/hosting/SendResult.h"
#include "core/Enum.h"
#include "core/Event.h"
#include "core/time/Clock.h"

namespace qm {

QM_ENUM(AnalyticsErrorType, InternalError, InitializationFailure, ProviderFailure, PersistenceFailure, FlushFailure,
        QueueOverflow, ConfigurationError);

/// A failure of the pipeline's background work, which has no caller to throw to.
struct AnalyticsError {
    AnalyticsErrorType Type = AnalyticsErrorType::InternalError;
    std::string Message;
    std::string EventId;
    std::string ProviderName;
    /// Set only for a failed send.
    std::optional<SendFailureReason> Reason;
    std::exception_ptr Exception;
    DateTime TimestampUtc = Clock::UtcNow();

    /// What to hand a crash reporter: the attached failure, or else one that tells the type and the message.
    std::exception_ptr AsException() const;
};

/// An event that any thread may raise and subscribe to. Handlers run on the reporting thread, in the order in which
/// they subscribed; what one throws is dropped.
class AnalyticsErrorNotice {
public:
    using Function = void (*)(const AnalyticsError&);

    /// A function is subscribed at most once.
    void Subscribe(Function function);
    void Unsubscribe(Function function);
    /// Subscribes for as long as the result is kept.
    Subscription Watch(std::function<void(const AnalyticsError&)> handler);

    bool HasSubscribers() const;
    void Raise(const AnalyticsError& error) const;

private:
    struct Subscribers;

    static std::shared_ptr<Subscribers> MakeSubscribers();

    std::shared_ptr<Subscribers> _subscribers = MakeSubscribers();
};

/// The message of a failure, without its kind.
std::string MessageOf(const std::exception_ptr& failure);

/// Reports the failure being handled as `context` followed by its message. A cancellation is no failure.
void ReportCaughtFailure(AnalyticsErrorType type, std::string_view context, std::string eventId = {});

}  // namespace qm
