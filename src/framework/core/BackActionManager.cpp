/*
 * Keeps one process-wide list of handlers sorted by falling priority, which registration maintains
 * and a request walks from the front.
 */
#include "framework/core/BackActionManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Error.h"
#include "core/ProcessState.h"

namespace qm::BackActionManager {
namespace {

struct BackActionEntry {
    int Priority;
    Handle<IBackActionHandler> Handler;
};

/// In the order of asking.
ProcessState<std::vector<std::shared_ptr<const BackActionEntry>>> entries;

}  // namespace

BackActionRegistration RegisterHandler(const Handle<IBackActionHandler>& backActionHandler) {
    if (!backActionHandler) throw ArgumentError("backActionHandler");
    const auto entry = std::make_shared<const BackActionEntry>(backActionHandler->Priority(), backActionHandler);
    // Stops at the first equal or lower priority: in 10, 5, 5 a new 5 lands at index 1, ahead of
    // both older ones.
    const auto place =
        std::ranges::find_if(*entries, [&](const auto& other) { return other->Priority <= entry->Priority; });
    entries->insert(place, entry);
    return ScopeGuard([entry] { std::erase(*entries, entry); });
}

bool RequestBackAction(BackActionSource source) {
    std::erase_if(*entries, [](const auto& entry) { return !entry->Handler; });
    // A handler may change `entries` while it is asked, which would invalidate iterators, so a
    // copy is walked.
    const auto asked = *entries;
    return std::ranges::any_of(
        asked, [source](const auto& entry) { return entry->Handler && entry->Handler->TryHandleBackAction(source); });
}

}  // namespace qm::BackActionManager
