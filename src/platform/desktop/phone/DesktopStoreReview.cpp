/*
 * Answers a review request with a finished task that tells whether the device is online at that
 * moment.
 */
#include "platform/desktop/phone/DesktopStoreReview.h"

#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(IStoreReview, DesktopStoreReview);

DesktopStoreReview& DesktopStoreReview::Current() {
    return Ports::GetAs<IStoreReview, DesktopStoreReview>();
}

Task<bool> DesktopStoreReview::RequestReviewFlowAsync() {
    return TaskFromResult(Ports::Get<IDevice>().IsOnline());
}

}  // namespace qm
