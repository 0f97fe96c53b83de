/*
 * Describes how a send ended, with an outcome that says whether it is worth another try and a
 * reason that says why. The factories set the two together, and the queries at the end read them:
 * `IsSettled` goes by the outcome, `IsOffline` and `IsTimeout` by the reason.
 */
#pragma once

#include <string>
#include <utility>

namespace qm {

enum class SendOutcome { Success, TransientFailure, PermanentFailure, PrivacyDrop };

enum class SendFailureReason {
    None,
    Offline,
    Timeout,
    RateLimited,
    ProviderError,
    InvalidEvent,
    ConsentDenied,
    NotInitialized
};

/// A provider's answer to one send.
struct SendResult {
    static SendResult Ok(int count = 1) { return {.Attempted = count, .Succeeded = count}; }
    // Being offline is a transient failure, so `IsSettled()` is false.
    static SendResult Offline(std::string message) { return Transient(SendFailureReason::Offline, std::move(message)); }
    static SendResult Transient(SendFailureReason reason, std::string message, int attempted = 0) {
        return {SendOutcome::TransientFailure, reason, attempted, 0, std::move(message)};
    }
    static SendResult Permanent(SendFailureReason reason, std::string message, int attempted = 0) {
        return {SendOutcome::PermanentFailure, reason, attempted, 0, std::move(message)};
    }
    static SendResult PrivacyDrop(std::string message) {
        return {SendOutcome::PrivacyDrop, SendFailureReason::ConsentDenied, 0, 0, std::move(message)};
    }

    // The failure factories fill these by position, so keep their order. A default-made result
    // already reads as a settled success, though with zero counts.
    SendOutcome Outcome = SendOutcome::Success;
    SendFailureReason Reason = SendFailureReason::None;
    int Attempted = 0;
    int Succeeded = 0;
    std::string Message;

    /// Sent, or rightly not sent: there is nothing to try again.
    bool IsSettled() const { return Outcome == SendOutcome::Success || Outcome == SendOutcome::PrivacyDrop; }
    bool IsOffline() const { return Reason == SendFailureReason::Offline; }
    bool IsTimeout() const { return Reason == SendFailureReason::Timeout; }
};

}  // namespace qm
