/*
 * Decides whether an exception means refused permission by checking its message, then its type,
 * then its cause, level by level.
 */
#include "backend/documents/database/FirestoreErrorClassifier.h"

#include <algorithm>

#include "core/text/Strings.h"
#include "platform/cloud/Document.h"

namespace qm::FirestoreErrorClassifier {
namespace {

constexpr std::string_view PermissionDeniedMarkers[] = {"PERMISSION_DENIED", "PERMISSIONDENIED", "PERMISSION-DENIED",
                                                        "MISSING OR INSUFFICIENT PERMISSIONS",
                                                        "INSUFFICIENT PERMISSIONS"};

}  // namespace

std::optional<bool> TryClassifyPermissionDenied(const std::exception& error) {
    if (HasPermissionDeniedMarker(error.what())) return true;
    // A database failure without a marker settles the answer: its own cause is not searched.
    if (dynamic_cast<const FirestoreException*>(&error)) return false;

    const auto* outer = dynamic_cast<const Error*>(&error);
    if (!outer || !outer->Inner()) return std::nullopt;
    try {
        // An exception_ptr shows its exception only by rethrowing it. The recursion runs inside
        // the handler, where the reference is valid: an Error around a FirestoreException reading
        // "PERMISSION_DENIED" gives true on the second pass.
        std::rethrow_exception(outer->Inner());
    } catch (const std::exception& inner) {
        return TryClassifyPermissionDenied(inner);
    }
}

bool HasPermissionDeniedMarker(std::string_view message) {
    return std::ranges::any_of(PermissionDeniedMarkers,
                               [&](std::string_view marker) { return ContainsIgnoreCase(message, marker); });
}

}  // namespace qm::FirestoreErrorClassifier
