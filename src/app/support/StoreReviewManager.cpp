/*
 * Asks the store for its review flow and launches it once the request succeeds. The task is
 * started and forgotten, so its result reaches only the log.
 */
#include "app/support/StoreReviewManager.h"

#include "core/Log.h"
#include "platform/Ports.h"
#include "platform/StoreReview.h"

namespace qm {
namespace {

Task<> RunReviewFlowAsync() {
    const auto store = Ports::Share<IStoreReview>();
    // Names the call in progress, so that the one handler below can say which of the two failed.
    const char* step = "requestReviewFlow";
    try {
        const Task<bool> request = store->RequestReviewFlowAsync();
        Log::Info("[StoreReview] Android requestReviewFlow requested");
        if (!co_await request) co_return Log::Warning("[StoreReview] Android requestReviewFlow task not successful");
        step = "launchReviewFlow";
        store->LaunchReviewFlow();
        Log::Info("[StoreReview] Android launchReviewFlow invoked");
    } catch (const std::exception& error) {
        Log::Warning("[StoreReview] Android {} failed: {}", step, error.what());
    }
}

}  // namespace

void StoreReviewManager::RequestReview() {
    RunReviewFlowAsync().Forget();
}

}  // namespace qm
