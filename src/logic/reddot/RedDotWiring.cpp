/*
 * Connects the badge services to the rules whose state they show. Start first has every service
 * build its nodes, then subscribes the services' static Synchronize functions to the events of the
 * rule objects and the save. From then on control runs one way: a rule raises an event and the
 * service works out its badges afresh. Cosmetics differ, since their event marks one item as
 * unread instead of recounting. The daily reset is called from outside and refreshes the live
 * event badges directly.
 */
#include "logic/reddot/RedDotWiring.h"

#include "data/savedata/PlayerSaveData.h"
#include "events/cardshow/CardShowEventLogic.h"
#include "events/fishmerge/FishMergeEventLogic.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/offers/PiggybankLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "logic/social/MailLogic.h"
#include "town/rules/cats/CatPlayActionRedDotService.h"

namespace qm::RedDotWiring {
namespace {

// The fold subscribes the same Synchronize to each event in turn, from left to right. The service
// is named by the caller, while the event types are deduced.
template <class Service, class... Events>
void RecountOn(Events&... events) {
    (events.Subscribe(Service::Synchronize), ...);
}

// Adapts MarkUnread to an event that passes two arguments, and fixes the third so that the mark is
// saved at once.
void MarkCosmeticUnread(GameItemType type, int index) {
    ProfileCosmeticRedDotService::MarkUnread(type, index, true);
}

// The codex and owned cat services take the save because their leaves come from what the player
// has.
void BuildNodes(PlayerSaveData& save) {
    QuickMenuRedDotService::InitializeRuntimeNodes();
    CodexBookRedDotService::InitializeRuntimeNodes(save);
    OwnedCatRedDotService::InitializeRuntimeNodes(save);
    CatPlayActionRedDotService::InitializeRuntimeNodes();
    RegionRedDotService::InitializeRuntimeNodes();
    SeasonPassRedDotService::InitializeRuntimeNodes();
    PiggybankRedDotService::InitializeRuntimeNodes();
    PromotionRedDotService::InitializeRuntimeNodes();
    PaintWorkshopRedDotService::InitializeRuntimeNodes();
    ThemePreviewRedDotService::InitializeRuntimeNodes();
    LiveOpsRedDotService::InitializeRuntimeNodes();
    TownRankRedDotService::InitializeRuntimeNodes();
    ProfileCosmeticRedDotService::InitializeRuntimeNodes();
    InviteRedDotService::InitializeRuntimeNodes();
    FriendRedDotService::InitializeRuntimeNodes();
    MailRedDotService::InitializeRuntimeNodes();
    CatBusRedDotService::InitializeRuntimeNodes();
}

// A service listed with two sources recounts when either changes: a promotion badge follows both
// the promotion rules and the save.
void FollowRules(PlayerSaveData& save) {
    GameLogic::Reward().OnProfileCosmeticEarned.Subscribe(MarkCosmeticUnread);
    RecountOn<RegionRedDotService>(save.OnChanged);
    RecountOn<TownRankRedDotService>(save.OnChanged);
    RecountOn<PiggybankRedDotService>(GameLogic::Piggybank().OnChanged);
    RecountOn<PromotionRedDotService>(GameLogic::Promotion().OnChanged, save.OnChanged);
    RecountOn<InviteRedDotService>(GameLogic::Invite().OnInviteStateChanged, save.OnChanged);
    RecountOn<FriendRedDotService>(GameLogic::Friend().OnFriendStateChanged);
    RecountOn<MailRedDotService>(GameLogic::Mail().OnMailStateChanged);
    RecountOn<QuickMenuRedDotService>(GameLogic::FeatureUnlock().OnFeatureUnlockStateChanged);

    auto& pass = GameLogic::SeasonPass();
    RecountOn<SeasonPassRedDotService>(pass.OnExpChanged, pass.OnFreeRewardClaimed, pass.OnPaidRewardClaimed,
                                       pass.OnPaidPassActivated, pass.OnSeasonSynced);
}

// Accepts any board type that has these four events, so the two mission board events need no
// common base here.
void FollowMissionBoard(auto& board) {
    RecountOn<LiveOpsRedDotService>(board.OnMissionProgressChanged, board.OnMissionRewardClaimed, board.OnStageCleared,
                                    board.OnFinalRewardClaimed);
}

// All these events lead to the one LiveOps recount, whichever of them changed.
void FollowEvents() {
    auto& frame = GameLogic::LiveOpsEvent();
    RecountOn<LiveOpsRedDotService>(frame.OnTokenChanged, frame.OnEventSynced, frame.OnEventCompleted);
    auto& fishMerge = GameLogic::FishMerge();
    RecountOn<LiveOpsRedDotService>(fishMerge.OnCellChanged, fishMerge.OnLevelRewardGranted);
    auto& cardShow = GameLogic::CardShow();
    RecountOn<LiveOpsRedDotService>(cardShow.OnCardRevealed, cardShow.OnStageCleared, cardShow.OnFinaleCleared);
    FollowMissionBoard(GameLogic::BearFish());
    FollowMissionBoard(GameLogic::OtterClapParty());
    auto& pinball = GameLogic::SummerPinball();
    RecountOn<LiveOpsRedDotService>(pinball.OnMissionProgressed, pinball.OnMissionRewardClaimed);
    auto& spooky = GameLogic::SpookyCatTown();
    RecountOn<LiveOpsRedDotService>(spooky.OnMissionProgressed, spooky.OnMissionRewardClaimed);
}

}  // namespace

// Nodes come before subscriptions, so nothing raised during the build reaches the handlers
// attached here.
void Start(PlayerSaveData& save) {
    BuildNodes(save);
    FollowRules(save);
    FollowEvents();
}

// Both events must reset before the badges are synced; the other way round, the badges would be
// counted from the previous day's missions.
void HandleDailyReset() {
    GameLogic::SummerPinball().EnsureDailyReset();
    GameLogic::SpookyCatTown().EnsureDailyReset();
    LiveOpsRedDotService::SyncFromState();
}

}  // namespace qm::RedDotWiring
