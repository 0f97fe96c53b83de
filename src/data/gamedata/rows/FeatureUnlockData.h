/*
 * Names the features that can be locked and pairs one with the condition that opens it;
 * ConditionType decides how ConditionValue is to be read.
 */
#pragma once

#include <string>

#include "core/Enum.h"

namespace qm {

QM_ENUM(FeatureType, Shop, Adopt, Setting, CorePlay, CatPlay, Spectate, BannerAd, AppOpenAd, RemoveAd, RewardAd,
        InterstitialAd, SeasonPass, LiveOpsEventSlot1, LiveOpsEventSlot2, LiveOpsEventSlot3, OwnedCat, CatSkin,
        Happiness, Feeding, TownHall, MoleWorkshop, Profile, TownRank, Piggybank, Peddler, Invite, Friend, QuickMenu,
        CodexBook, StrayFeed, WinStreak, StarterPromotion, LevelPromotion, Mailbox, GlobalOpenGiftPromotion,
        CorePlayCameraControl, CorePlayAllPathPreview, PaintWorkshop, CatBus, AdSkipTicketOffer);

QM_ENUM(FeatureUnlockConditionType, Always, LevelReached, TutorialCompleted, RegionUnlocked);

/// When a feature opens. A feature with no row never does.
struct FeatureUnlockData {
    // A record left at its defaults opens the Shop unconditionally, so set the feature and the
    // condition together.
    FeatureType Feature = FeatureType::Shop;
    std::string Comment{};
    FeatureUnlockConditionType ConditionType = FeatureUnlockConditionType::Always;
    // Has no meaning for Always.
    int ConditionValue = 0;  ///< The level, tutorial or region.
};

}  // namespace qm
