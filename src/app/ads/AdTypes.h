#pragma once

#include <exception>
#include <functional>

#include "core/Enum.h"

namespace qm {

/// Where an ad was asked for. The name is the `source` of its analytics events.
QM_ENUM(AdEntryPoint, Shop, CoreRevive, AdoptCat, CoreResultDoubleHeart, CoreResultNoThanks, CatPlayAction);

QM_ENUM(RewardAdResult, WatchingAD, Fail, FillRateError, Complete);

/// Why an ad gave nothing. A player who closed it needs no notice, and one who is offline has had one.
QM_ENUM(AdFailure, NoAd, Offline, ClosedEarly);

/// How the ads reach the rest of the game. One that is not set is skipped.
struct AdHooks {
    std::function<void(bool isBlocked)> SetInputBlockCallback;
    std::function<void(const std::exception&)> ReportNonFatalCallback;
    std::function<void(float pixels)> SetBannerHeightCallback;
    std::function<void()> ClearBannerSpacerCallback;
    std::function<void()> BackupAudioStatusCallback;
    std::function<void()> RestoreAudioStatusCallback;
    std::function<bool()> ShouldSuppressAppOpenAdCallback;
    /// Answers true when it has opened the tutorial, and then runs the continuation as that closes.
    std::function<bool(std::function<void()> continuation)> TryShowAdTutorialCallback;
    std::function<void()> ShowOfflineNoticeCallback;
};

}  // namespace qm
