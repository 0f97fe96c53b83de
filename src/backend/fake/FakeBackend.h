#pragma once

#include <functional>
#include <string>

#include "core/Handle.h"
#include "core/time/Clock.h"

namespace qm {

/// Base of the backends that play the server's part in memory, for tests. Every call of theirs completes at once.
class FakeBackend : public Shared {
public:
    /// Who is signed in; nobody while it is unset or gives the empty text.
    std::function<std::string()> CallerUidProvider;
    std::function<DateTime()> UtcNowProvider = Clock::UtcNow;
    /// Makes every call answer as a failed one does.
    bool ForceFailure = false;

protected:
    std::string CallerUid() const { return CallerUidProvider ? CallerUidProvider() : ""; }
    DateTime UtcNow() const { return UtcNowProvider().ToUniversalTime(); }
};

}  // namespace qm
