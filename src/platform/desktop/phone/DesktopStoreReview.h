#pragma once

#include "core/Event.h"
#include "platform/StoreReview.h"

namespace qm {

/// There is no store here: the flow is a card that the game draws, and nothing is sent. It needs the network, as the
/// real one would.
class DesktopStoreReview final : public IStoreReview {
public:
    static DesktopStoreReview& Current();

    Task<bool> RequestReviewFlowAsync() override;
    void LaunchReviewFlow() override { OnLaunched.Raise(); }

    Event<> OnLaunched;
};

}  // namespace qm
