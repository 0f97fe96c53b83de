/*
 * Raises one process-wide event when a failed write proves to be a permission refusal, and stays
 * silent for other errors.
 */
#include "backend/documents/database/FirestoreWriteDenialNotifier.h"

#include "backend/documents/database/FirestoreErrorClassifier.h"
#include "core/Log.h"
#include "core/ProcessState.h"

namespace qm::FirestoreWriteDenialNotifier {

Event<const std::string&>& OnWritePermissionDenied() {
    static ProcessState<Event<const std::string&>> event;
    return *event;
}

void NotifyIfPermissionDenied(const std::string& context, const std::exception& error) {
    // No verdict counts as no refusal, so errors from outside the database raise nothing.
    if (!FirestoreErrorClassifier::TryClassifyPermissionDenied(error).value_or(false)) return;
    Log::Warning("[FirestoreWriteDenial] 권한 거부 감지: {}", context);
    OnWritePermissionDenied().Raise(context);
}

}  // namespace qm::FirestoreWriteDenialNotifier
