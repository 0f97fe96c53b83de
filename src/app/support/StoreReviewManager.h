#pragma once

namespace qm::StoreReviewManager {

/// Starts the store's review flow. When to ask is the caller's business, and the outcome is never known.
void RequestReview();

}  // namespace qm::StoreReviewManager
