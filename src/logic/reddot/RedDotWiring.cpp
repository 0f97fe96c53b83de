#include "logic/reddot/RedDotWiring.h"

#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/offers/PiggybankLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "logic/social/MailLogic.h"
#include "town/rules/cats/CatPlayActionRedDotService.h"

namespace qm::RedDotWiring {
namespace {

template <class Service, class... Events>
void RecountOn(Events&... events) {
    (events.Subscribe(Service::Synchronize), ...);
}

void MarkCosmeticUnread(GameItemType type, int index) {
    ProfileCosmeticRedDotService::MarkUnread(type, index, true);
}

void BuildNodes(PlayerSaveData& save) {
    QuickMenuRedDotService::InitializeRuntimeNodes();
    CodexBookRedDotService::InitializeRuntimeNodes(save);
    OwnedCatRedDotService::InitializeRuntimeNodes(save);
    CatPlayActionRedDotService::InitializeRuntimeNodes();
    RegionRedDotService::InitializeRuntimeNodes();
    SeasonPassRedDotService::InitializeRuntimeNodes();
    PiggybankRedDotService::InitializeRuntimeNodes();
    PromotionRedDotService::InitializeRuntimeNodes();
    ThemePreviewRedDotService::InitializeRuntimeNodes();
    TownRankRedDotService::InitializeRuntimeNodes();
    ProfileCosmeticRedDotService::InitializeRuntimeNodes();
    InviteRedDotService::InitializeRuntimeNodes();
    FriendRedDotService::InitializeRuntimeNodes();
    MailRedDotService::InitializeRuntimeNodes();
}

void FollowRules(PlayerSaveData& save) {
    GameLogic::Reward().OnProfileCosmeticEarned.Subscribe(MarkCosmeticUnread);
    RecountOn<RegionRedDotService>(save.OnChanged);
    RecountOn<TownRankRedDotService>(save.OnChanged);
    RecountOn<PiggybankRedDotService>(GameLogic::Piggybank().OnChanged);
    RecountOn<PromotionRedDotService>(GameLogic::Promotion().OnChanged, save.OnChanged);
    RecountOn<InviteRedDotService>(GameLogic::Invite().OnInviteStateChanged, save.OnChanged);
    RecountOn<FriendRedDotService>(GameLogic::Friend().OnFriendStateChanged);
    RecountOn<MailRedDotService>(GameLogic::Mail().OnMailStateChanged);

    auto& pass = GameLogic::SeasonPass();
    RecountOn<SeasonPassRedDotService>(pass.OnExpChanged, pass.OnFreeRewardClaimed, pass.OnPaidRewardClaimed,
                                       pass.OnPaidPassActivated, pass.OnSeasonSynced);
}

}  // namespace

void Start(PlayerSaveData& save) {
    BuildNodes(save);
    FollowRules(save);
}

}  // namespace qm::RedDotWiring
