#pragma once

#include <string_view>

#include "analytics/hosting/Provider.h"

namespace qm {

/// What the game's event adapters have in common: they follow identity, user properties and consent, and their
/// services answer a send at once.
class EventServiceAdapter : public IMainThreadAnalyticsProvider,
                            public ISupportsIdentity,
                            public ISupportsUserProperties,
                            public ISupportsConsent,
                            public Shared {
public:
    bool IsInitialized() const final { return _isInitialized; }
    Task<SendResult> SendAsync(const AnalyticsEvent& event, CancellationToken) final {
        return TaskFromResult(Send(event));
    }

protected:
    virtual SendResult Send(const AnalyticsEvent& event) = 0;

    /// A value as a log line shows it.
    static std::string_view OrNull(std::string_view value) { return value.empty() ? "<null>" : value; }

    bool _isInitialized = false;
    bool _hasConsent = true;
};

}  // namespace qm
