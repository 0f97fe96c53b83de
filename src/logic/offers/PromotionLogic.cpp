/*
 * Works out which promotion slots are unlocked, sold out or on offer, and records claims and
 * purchases in the save. A group opens with its gate feature. Outside LevelMilestone a slot sells
 * out when its purchase count reaches its limit; LevelMilestone instead compares the player's
 * current milestone with the milestones recorded for the last started offer and the last paid
 * purchase. OnMilestoneOfferStarted starts the clock of the paid offer, and
 * OnPaidMilestonePurchased closes that offer. Both end in Announce, which marks the save dirty and
 * tells listeners.
 */
#include "logic/offers/PromotionLogic.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"

namespace qm {
namespace {

using enum PromotionGroupType;

std::shared_ptr<ShopSaveRecord> FindPurchases(const PlayerSaveData& save, int shopIndex) {
    return FindRecordBy(save.Shop().ShopSaveDataList(), &ShopSaveRecord::ShopIndex, shopIndex);
}

DateTime PaidOfferExpiry(const PlayerSaveData& save) {
    return DateTime::FromUnixSeconds(save.Promotion().PaidOfferExpiresAtEpochSeconds);
}

void GrantRewards(PlayerSaveData& save, const ShopProductData& slot) {
    for (const GameItem& reward : slot.Rewards) {
        if (!IsGrantableAmount(reward.Type, reward.Amount)) continue;
        // A reward that fails is logged, and the ones after it are still tried.
        if (!GameLogic::Reward().EarnGameItem(save, reward, GameItemSource::PromotionFreeClaim)) {
            Log::Warning("[PromotionLogic] 무료 구성품 지급 실패. type={}, shopIndex={}", reward.Type, slot.Index);
        }
    }
}

}  // namespace

QM_RULE_OBJECT(PromotionLogic, Promotion);

std::optional<FeatureType> PromotionLogic::GetGateFeature(PromotionGroupType group) {
    switch (group) {
        case Starter: return FeatureType::StarterPromotion;
        case LevelMilestone: return FeatureType::LevelPromotion;
        case GlobalOpenGift: return FeatureType::GlobalOpenGiftPromotion;
        // A group that lands here has no gate, and IsGroupUnlocked then keeps it locked. That
        // method turns None away beforehand, which spares the error log.
        default:
            Log::Error("[PromotionLogic] 게이트가 매핑되지 않은 프로모션 그룹입니다. group={}", group);
            return std::nullopt;
    }
}

const ShopProductData* PromotionLogic::TryGetSlot(int shopIndex) {
    const ShopProductData* product = GameDataContainer::ShopProductsByIndex().Find(shopIndex);
    return product && product->PromotionGroup() != None ? product : nullptr;
}

const ShopProductData* PromotionLogic::TryGetFreeSlot(PromotionGroupType group) {
    const auto slots = GameDataContainer::GetPromotionSlots(group);
    const auto found = std::ranges::find_if(slots, &ShopProductData::IsFree);
    return found == slots.end() ? nullptr : *found;
}

int PromotionLogic::GetPurchaseCount(const PlayerSaveData& save, int shopIndex) {
    const auto purchases = FindPurchases(save, shopIndex);
    return purchases ? purchases->PurchaseCount : 0;
}

// Neither marks the save dirty nor raises OnChanged; TryClaimFreeSlot does so through Announce
// once the count is in.
void PromotionLogic::IncreasePurchaseCount(PlayerSaveData& save, int shopIndex) {
    if (const auto purchases = FindPurchases(save, shopIndex)) {
        // Must not wrap round: a negative count would put a sold-out slot back on offer.
        purchases->PurchaseCount = SaturatingAdd(purchases->PurchaseCount, 1);
    } else {
        save.Shop().ShopSaveDataList().push_back(std::make_shared<ShopSaveRecord>(shopIndex, 1));
    }
}

bool PromotionLogic::IsGroupUnlocked(PromotionGroupType group) const {
    if (group == None) return false;
    const auto gate = GetGateFeature(group);
    return gate && GameLogic::FeatureUnlock().IsFeatureUnlocked(*gate);
}

bool PromotionLogic::IsSlotSoldOut(const PlayerSaveData& save, const ShopProductData& slot) const {
    if (slot.PromotionGroup() == LevelMilestone) return IsMilestoneSlotSoldOut(save, slot);
    // A limit of 0 or less means no limit; with a limit of 1 the first purchase sells the slot
    // out.
    return slot.PurchaseLimit > 0 && GetPurchaseCount(save, slot.Index) >= slot.PurchaseLimit;
}

bool PromotionLogic::IsSlotSoldOut(const PlayerSaveData& save, int shopIndex) const {
    const ShopProductData* slot = TryGetSlot(shopIndex);
    // An unknown index, or a product outside the promotions, counts as sold out here, while
    // GetSlotState reports it as Locked.
    return !slot || IsSlotSoldOut(save, *slot);
}

// Purchase counts and limits play no part here. The free pack is open only at the first milestone,
// until its offer is recorded as started; the paid pack is open at later milestones, until a
// purchase is recorded there. Say the interval and first milestone were both 10: at level 27 the
// milestone is 20, so the free pack is sold out and the paid one is open while the last purchase
// is below 20.
bool PromotionLogic::IsMilestoneSlotSoldOut(const PlayerSaveData& save, const ShopProductData& slot) {
    const int milestone = GetCurrentMilestoneLevel(save);
    const PromotionSaveDomain& progress = save.Promotion();
    if (slot.IsFree()) return milestone != FirstMilestoneLevel || progress.OfferStartedMilestoneLevel >= milestone;
    return milestone <= FirstMilestoneLevel || progress.LastPurchasedPaidMilestoneLevel >= milestone;
}

PromotionSlotState PromotionLogic::GetSlotState(const PlayerSaveData& save, int shopIndex) const {
    const ShopProductData* slot = TryGetSlot(shopIndex);
    if (!slot || !IsGroupUnlocked(slot->PromotionGroup())) return PromotionSlotState::Locked;
    return IsSlotSoldOut(save, *slot) ? PromotionSlotState::SoldOut : PromotionSlotState::Available;
}

std::optional<int> PromotionLogic::TryGetNextVisibleSlot(const PlayerSaveData& save, PromotionGroupType group) const {
    if (!IsGroupUnlocked(group)) return std::nullopt;
    for (const ShopProductData* slot : GameDataContainer::GetPromotionSlots(group)) {
        // The first slot in table order that is not sold out, so selling one out uncovers the
        // next.
        if (!IsSlotSoldOut(save, *slot)) return slot->Index;
    }
    return std::nullopt;
}

bool PromotionLogic::IsStarterVisible(const PlayerSaveData& save) const {
    return TryGetNextVisibleSlot(save, Starter).has_value();
}

bool PromotionLogic::IsGlobalOpenGiftVisible(const PlayerSaveData& save) const {
    return TryGetNextVisibleSlot(save, GlobalOpenGift).has_value();
}

bool PromotionLogic::HasPendingFreeOffer(const PlayerSaveData& save, PromotionGroupType group) const {
    if (!IsGroupUnlocked(group)) return false;
    const ShopProductData* slot = TryGetFreeSlot(group);
    return slot && !IsSlotSoldOut(save, *slot);
}

bool PromotionLogic::HasPendingStarterFreeOffer(const PlayerSaveData& save) const {
    return HasPendingFreeOffer(save, Starter);
}

bool PromotionLogic::TryClaimFreeSlot(PlayerSaveData& save, int shopIndex) {
    const ShopProductData* slot = TryGetSlot(shopIndex);
    if (!slot) {
        Log::Error("[PromotionLogic] 무료 수령 실패 — 슬롯을 찾을 수 없습니다. shopIndex={}", shopIndex);
        return false;
    }
    if (!slot->IsFree()) {
        Log::Error("[PromotionLogic] 무료 수령 실패 — 유료 슬롯입니다. shopIndex={}", shopIndex);
        return false;
    }
    if (IsSlotSoldOut(save, *slot)) {
        Log::Warning("[PromotionLogic] 무료 수령 실패 — 이미 수령한 슬롯입니다. shopIndex={}", shopIndex);
        return false;
    }
    GrantRewards(save, *slot);
    // For a LevelMilestone slot this count does not sell the pack out; the record made by
    // OnMilestoneOfferStarted does.
    IncreasePurchaseCount(save, shopIndex);
    Announce(save);
    return true;
}

int PromotionLogic::GetCurrentMilestoneLevel(const PlayerSaveData& save) {
    // Integer division rounds down to a multiple of the interval: with an interval of 10, level 27
    // gives 20 and level 9 gives 0. A negative level counts as 0.
    return std::max(save.Level(), 0) / MilestoneLevelInterval * MilestoneLevelInterval;
}

bool PromotionLogic::IsLevelMilestonePaidSlot(int shopIndex) {
    const ShopProductData* slot = TryGetSlot(shopIndex);
    return slot && slot->PromotionGroup() == LevelMilestone && !slot->IsFree();
}

int PromotionLogic::GetPaidPromotionDurationHours() {
    for (const ShopProductData* slot : GameDataContainer::GetPromotionSlots(LevelMilestone)) {
        // The first paid slot with a positive duration decides for the whole group. If none has
        // one, the 0 returned below makes an offer expire the moment it starts.
        if (!slot->IsFree() && slot->PromotionDurationHours > 0) return slot->PromotionDurationHours;
    }
    Log::Error("[PromotionLogic] LevelMilestone 유료 슬롯에 PromotionDurationHours가 없습니다(data_shop.csv).");
    return 0;
}

bool PromotionLogic::HasPendingMilestoneOffer(const PlayerSaveData& save) const {
    // Only the current milestone counts. With an interval of 10, a jump from level 9 to 31 leaves
    // 30 pending, and 10 and 20 are passed over.
    return GetCurrentMilestoneLevel(save) > save.Promotion().OfferStartedMilestoneLevel &&
           TryGetNextVisibleSlot(save, LevelMilestone);
}

bool PromotionLogic::IsPaidOfferActive(const PlayerSaveData& save, DateTime utcNow) const {
    const int milestone = GetCurrentMilestoneLevel(save);
    const PromotionSaveDomain& progress = save.Promotion();
    // The started milestone must equal the current one, so reaching the next milestone ends a
    // running offer even with time left. The expiry instant itself is already too late.
    return IsGroupUnlocked(LevelMilestone) && milestone > FirstMilestoneLevel &&
           progress.OfferStartedMilestoneLevel == milestone && progress.LastPurchasedPaidMilestoneLevel < milestone &&
           utcNow < PaidOfferExpiry(save);
}

bool PromotionLogic::IsLevelEntryVisible(const PlayerSaveData& save, DateTime utcNow) const {
    return (IsPaidOfferActive(save, utcNow) || HasPendingMilestoneOffer(save)) &&
           TryGetNextVisibleSlot(save, LevelMilestone);
}

int PromotionLogic::GetPaidOfferRemainingSeconds(const PlayerSaveData& save, DateTime utcNow) const {
    // Rounded up so that a running offer does not show 0: 0.4 seconds left reads as 1.
    return IsPaidOfferActive(save, utcNow) ? CeilToInt((PaidOfferExpiry(save) - utcNow).TotalSeconds()) : 0;
}

void PromotionLogic::OnLevelAdvanced(int nextLevel) {
    // Nothing in the save changes here; listeners are told because a new milestone can alter what
    // is on offer. Level 0 is ruled out explicitly, as it would pass the remainder test.
    if (nextLevel >= 1 && nextLevel % MilestoneLevelInterval == 0) OnChanged.Raise();
}

void PromotionLogic::OnMilestoneOfferStarted(PlayerSaveData& save, DateTime utcNow) {
    const int milestone = GetCurrentMilestoneLevel(save);
    if (milestone < 1) {
        Log::Error("[PromotionLogic] 마일스톤에 도달하지 않은 상태에서 무료팩 수령이 기록됐습니다.");
        return;
    }
    PromotionSaveDomain& progress = save.Promotion();
    // A repeated call at the same milestone returns here, so it cannot restart the clock.
    if (milestone <= progress.OfferStartedMilestoneLevel) return;
    progress.OfferStartedMilestoneLevel = milestone;
    // Without a paid pack there is no offer to time: the record alone sells the free pack out.
    const auto slots = GameDataContainer::GetPromotionSlots(LevelMilestone);
    const bool hasPaidSlot = std::ranges::any_of(slots, [](const ShopProductData* slot) { return !slot->IsFree(); });
    const int hours = hasPaidSlot ? GetPaidPromotionDurationHours() : 0;
    // With 0 hours the expiry is the present moment, which IsPaidOfferActive already treats as
    // over.
    progress.PaidOfferExpiresAtEpochSeconds = utcNow.ToUniversalTime().AddHours(hours).ToUnixSeconds();
    Announce(save);
}

void PromotionLogic::OnPaidMilestonePurchased(PlayerSaveData& save) {
    const int milestone = GetCurrentMilestoneLevel(save);
    if (milestone < 1) {
        Log::Error("[PromotionLogic] 마일스톤에 도달하지 않은 상태에서 유료팩 구매가 기록됐습니다.");
        return;
    }
    // Sells the paid pack out and ends its offer until the player reaches a higher milestone.
    save.Promotion().LastPurchasedPaidMilestoneLevel = milestone;
    Announce(save);
}

// Called after the fields are written, because listeners of OnChanged may read the save straight
// away.
void PromotionLogic::Announce(PlayerSaveData& save) {
    save.MarkDirty();
    OnChanged.Raise();
}

}  // namespace qm
