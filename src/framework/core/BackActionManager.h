#pragma once

#include "core/Enum.h"
#include "core/Handle.h"
#include "core/ScopeGuard.h"

namespace qm {

QM_ENUM(BackActionSource, HardwareBack, UIBackButton);

class IBackActionHandler {
public:
    virtual ~IBackActionHandler() = default;

    /// The highest is asked first. It is read once, at registration.
    virtual int Priority() const = 0;
    /// Whether the action was consumed.
    virtual bool TryHandleBackAction(BackActionSource source) = 0;
};

/// Unregisters its handler when it is destroyed, or on `Run()`.
using BackActionRegistration = ScopeGuard;

/// Offers a back action to the handlers by priority, the newest first among equals, until one consumes it.
namespace BackActionManager {

/// A handler that is destroyed drops out by itself.
BackActionRegistration RegisterHandler(const Handle<IBackActionHandler>& backActionHandler);
/// Registrations made or ended by a handler take effect at the next request.
bool RequestBackAction(BackActionSource source);

}  // namespace BackActionManager
}  // namespace qm
