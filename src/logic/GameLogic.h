#pragma once

namespace qm {

class AnalyticsCounterLogic;
class AuthAccountLogic;
class BearFishEventLogic;
class BuffLogic;
class CardShowEventLogic;
class CatBusLogic;
class CatSkinLogic;
class CatThinkingGuideLogic;
class CodexLogic;
class DungDigEventLogic;
class FeatureUnlockLogic;
class FeedLogic;
class FishMergeEventLogic;
class FriendLogic;
class GameItemLogic;
class InviteLogic;
class LiveOpsEventLogic;
class LiveOpsMissedRewardLogic;
class MailLogic;
class MoleWorkshopLogic;
class NicknameFilterLogic;
class OtterClapPartyEventLogic;
class PaintWorkshopLogic;
class PeddlerLogic;
class PiggybankLogic;
class ProfileCosmeticLogic;
class PromotionLogic;
class PurchaseAdSkipTicketOfferLogic;
class RegionUnlockLogic;
class SaveResolveLogic;
class SeasonPassLogic;
class SpookyCatTownEventLogic;
class StoreReviewOfferLogic;
class StrayFeedLogic;
class SummerPinballEventLogic;
class TownScoreLogic;
class TutorialProgressLogic;
class WeeklyScoreLogic;
class WinStreakLogic;

/// The one way to the rule objects. Each is made on first use and lasts until the game restarts, so ask each time
/// rather than keep one. An accessor is defined beside its class: see RuleObject.h.
class GameLogic {
public:
    /// Makes the rule objects that do not exist yet and starts those that follow the save.
    static void Initialize();
    /// Ends every rule object. The next use makes a new one.
    static void Dispose();

    static GameItemLogic& Reward();
    static FeatureUnlockLogic& FeatureUnlock();
    static CatThinkingGuideLogic& CatThinkingGuide();
    static CatSkinLogic& CatSkin();
    static TutorialProgressLogic& TutorialProgress();
    static RegionUnlockLogic& RegionUnlock();
    static SeasonPassLogic& SeasonPass();
    static StoreReviewOfferLogic& StoreReviewOffer();
    static WinStreakLogic& WinStreak();
    static PiggybankLogic& Piggybank();
    static PromotionLogic& Promotion();
    static PeddlerLogic& Peddler();
    static InviteLogic& Invite();
    static FriendLogic& Friend();
    static MailLogic& Mail();
    static LiveOpsEventLogic& LiveOpsEvent();
    static DungDigEventLogic& DungDig();
    static BearFishEventLogic& BearFish();
    static FishMergeEventLogic& FishMerge();
    static CardShowEventLogic& CardShow();
    static SummerPinballEventLogic& SummerPinball();
    static OtterClapPartyEventLogic& OtterClapParty();
    static SpookyCatTownEventLogic& SpookyCatTown();
    static LiveOpsMissedRewardLogic& LiveOpsMissedReward();
    static BuffLogic& Buff();
    static FeedLogic& Feed();
    static StrayFeedLogic& StrayFeed();
    static MoleWorkshopLogic& MoleWorkshop();
    static PaintWorkshopLogic& PaintWorkshop();
    static CatBusLogic& CatBus();
    static TownScoreLogic& TownScore();
    static AuthAccountLogic& AuthAccount();
    static WeeklyScoreLogic& WeeklyScore();
    static NicknameFilterLogic& NicknameFilter();
    static SaveResolveLogic& SaveResolve();
    static ProfileCosmeticLogic& ProfileCosmetic();
    static CodexLogic& Codex();
    static AnalyticsCounterLogic& AnalyticsCounter();
    static PurchaseAdSkipTicketOfferLogic& PurchaseAdSkipTicketOffer();
};

}  // namespace qm
