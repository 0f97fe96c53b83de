#pragma once

#include "core/async/Task.h"

namespace qm {

/// The store's own dialog for rating the game. Either call may throw.
class IStoreReview {
public:
    virtual ~IStoreReview() = default;

    /// Whether the store has a review flow ready.
    virtual Task<bool> RequestReviewFlowAsync() = 0;
    /// The store decides whether anything is shown, and does not tell.
    virtual void LaunchReviewFlow() = 0;
};

}  // namespace qm
