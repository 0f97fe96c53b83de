#pragma once

#include <exception>
#include <optional>
#include <string_view>

namespace qm::FirestoreErrorClassifier {

/// Whether the error, or one that caused it, is a refusal for lack of permission. None when it is no failure of the
/// database at all.
std::optional<bool> TryClassifyPermissionDenied(const std::exception& error);
bool HasPermissionDeniedMarker(std::string_view message);

}  // namespace qm::FirestoreErrorClassifier
