/*
 * Reduces the mediation's many error codes to a few fixed texts for analytics events.
 */
#pragma once

#include <string_view>

#include "platform/AdMediation.h"

/// Why an ad failed, as analytics is told.
namespace qm::AdFailReason {

inline constexpr std::string_view NoFill = "NO_FILL";
inline constexpr std::string_view NetworkError = "NETWORK_ERROR";
inline constexpr std::string_view Timeout = "TIMEOUT";
inline constexpr std::string_view NotReady = "NOT_READY";
inline constexpr std::string_view Unknown = "UNKNOWN";

// Usable at compile time. The result views a literal, so it may be kept for as long as the program
// runs.
constexpr std::string_view Resolve(int errorCode) {
    switch (errorCode) {
        case AdErrorCode::NoFill:
        case AdErrorCode::AdLoadFailed: return NoFill;
        case AdErrorCode::NetworkError:
        case AdErrorCode::NoNetwork: return NetworkError;
        // Kept apart from the other network errors.
        case AdErrorCode::NetworkTimeout: return Timeout;
        case AdErrorCode::FullscreenAdAlreadyShowing:
        case AdErrorCode::FullscreenAdNotReady:
        case AdErrorCode::FullscreenAdAlreadyLoading:
        case AdErrorCode::FullscreenAdLoadWhileShowing: return NotReady;
        // Codes not listed above still get a text, so the event's reason is not empty.
        default: return Unknown;
    }
}

}  // namespace qm::AdFailReason
