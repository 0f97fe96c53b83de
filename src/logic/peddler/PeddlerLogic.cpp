/*
 * Sells a stock that changes by round. The save holds the number and time of the last issued
 * round, and from these the round at a given time is worked out; its key then decides the stock,
 * which is cached until the key changes. A purchase finds its row through that stock, swaps price
 * for reward, then records what the limit or the tutorial gift needs and raises OnChanged. Pass
 * one time through a whole operation, since a later one may fall in another round.
 */
#include "logic/peddler/PeddlerLogic.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"

namespace qm {
namespace {

// Null unless the table has exactly one row with a positive interval and cost, so callers can use
// both without testing them again.
const PeddlerConfigData* TryResolveConfig() {
    const auto& table = GameDataContainer::PeddlerConfigsByIndex();
    if (table.size() != 1) {
        Log::Error("[PeddlerLogic] data_peddler_config.csv는 설정 행이 정확히 1개여야 합니다 (실제 {}개).",
                   table.size());
        return nullptr;
    }
    const PeddlerConfigData& config = table.begin()->second;
    if (config.RefreshIntervalMinutes > 0 && config.RefreshGemCost > 0) return &config;
    Log::Error(
        "[PeddlerLogic] data_peddler_config.csv의 RefreshIntervalMinutes·RefreshGemCost는 양수여야 합니다. "
        "interval={}, gemCost={}",
        config.RefreshIntervalMinutes, config.RefreshGemCost);
    return nullptr;
}

// An empty string means no round was issued yet and is not logged. Text that cannot be parsed is
// logged but ends the same way, so GetCurrentRound then issues the next round to an unlocked
// player.
std::optional<DateTime> ReadIssueTime(const PeddlerSaveDomain& peddler) {
    if (peddler.RotationIssuedAtUtc.empty()) return std::nullopt;
    const auto time = DateTime::TryParseUtc(peddler.RotationIssuedAtUtc);
    if (!time) Log::Error("[PeddlerLogic] 회차 발급 시각을 해석하지 못했습니다. raw='{}'", peddler.RotationIssuedAtUtc);
    return time;
}

PeddlerRotationRound ResolveRound(const PeddlerSaveDomain& peddler, const PeddlerConfigData& config, DateTime utcNow) {
    const auto issuedAt = ReadIssueTime(peddler);
    if (!issuedAt) return {};
    return PeddlerRotationRound::Resolve(peddler.RotationRoundSeq, *issuedAt, config.RefreshIntervalMinutes, utcNow);
}

void StartRoundCounts(PeddlerSaveDomain& peddler, std::string roundKey) {
    peddler.ItemPurchaseCounts.clear();
    peddler.LastCountRoundKey = std::move(roundKey);
}

std::shared_ptr<PeddlerItemPurchaseRecord> FindPurchases(const PeddlerSaveDomain& peddler, int poolIndex) {
    return FindRecordBy(peddler.ItemPurchaseCounts, &PeddlerItemPurchaseRecord::ItemPoolIndex, poolIndex);
}

// The clock can reach a new round without a write, so older counts may still be saved. With counts
// for r4 and a purchase in r6, the list is emptied, the key becomes r6 and this row starts at 1.
void CountPurchase(PeddlerSaveDomain& peddler, const std::string& roundKey, int poolIndex) {
    if (peddler.LastCountRoundKey != roundKey) StartRoundCounts(peddler, roundKey);
    if (const auto purchases = FindPurchases(peddler, poolIndex)) {
        ++purchases->Count;
    } else {
        peddler.ItemPurchaseCounts.push_back(std::make_shared<PeddlerItemPurchaseRecord>(poolIndex, 1));
    }
}

/// Counts on from the last round that was issued, not from those that have passed since.
void IssueRound(PlayerSaveData& save, int step, DateTime utcNow) {
    PeddlerSaveDomain& peddler = save.Peddler();
    peddler.RotationRoundSeq = SaturatingAdd(std::max(peddler.RotationRoundSeq, 0), step);
    peddler.RotationIssuedAtUtc = utcNow.ToRoundTrip();
    StartRoundCounts(peddler, PeddlerRotationRound::KeyOf(peddler.RotationRoundSeq));
    save.MarkDirty();
}

/// Gives what puts the purse back as it is now.
auto RememberBalances(CurrencySaveDomain& purse) {
    // The balances are copied but the purse is held by reference, so the returned function must
    // not outlive it. A balance left out here would not be restored.
    return [&purse, coins = purse.Coin(), paidGems = purse.PaidGem(), freeGems = purse.FreeGem(),
            peddlerCoins = purse.PeddlerCoin(), tickets = purse.AdSkipTicket(), paint = purse.Paint(),
            red = purse.FlowerRed(), yellow = purse.FlowerYellow(), blue = purse.FlowerBlue()] {
        purse.SetCoin(coins);
        purse.SetPaidGem(paidGems);
        purse.SetFreeGem(freeGems);
        purse.SetPeddlerCoin(peddlerCoins);
        purse.SetAdSkipTicket(tickets);
        purse.SetPaint(paint);
        purse.SetFlowerRed(red);
        purse.SetFlowerYellow(yellow);
        purse.SetFlowerBlue(blue);
    };
}

bool Exchange(PlayerSaveData& save, const std::optional<GameItem>& price, const GameItem& reward) {
    GameItemLogic& items = GameLogic::Reward();
    // Noted before the spending, because afterwards the split between paid and free gems is no
    // longer known.
    const auto restoreBalances = RememberBalances(save.Currency());
    if (price && !items.SpendGameItem(save, *price, GameItemSource::PeddlerPurchase)) return false;
    if (items.EarnGameItem(save, reward, GameItemSource::PeddlerPurchase)) return true;

    // Earning the price back would turn paid gems into free ones and feed the piggybank.
    restoreBalances();
    return false;
}

}  // namespace

QM_RULE_OBJECT(PeddlerLogic, Peddler);

PeddlerState PeddlerLogic::GetState() const {
    const bool isOpen = GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Peddler);
    return isOpen ? PeddlerState::Trade : PeddlerState::Locked;
}

PeddlerRotationRound PeddlerLogic::GetCurrentRound(PlayerSaveData& save, DateTime utcNow) {
    const PeddlerConfigData* config = TryResolveConfig();
    if (!config) return {};
    const PeddlerRotationRound round = ResolveRound(save.Peddler(), *config, utcNow);
    // A locked player without a round gets the invalid one back and the save stays untouched.
    // Otherwise a round is issued and resolved again at the same time, so it starts at utcNow.
    if (round.IsValid || GetState() == PeddlerState::Locked) return round;
    IssueRound(save, 1, utcNow);
    return ResolveRound(save.Peddler(), *config, utcNow);
}

std::shared_ptr<const PeddlerRotation> PeddlerLogic::GetCurrentRotation(PlayerSaveData& save, DateTime utcNow) {
    const PeddlerRotationRound round = GetCurrentRound(save, utcNow);
    if (!round.IsValid) return nullptr;
    // A new round gets a new object instead of changing the old one, so a caller that still holds
    // the earlier pointer keeps its stock intact.
    if (round.Key() != _cachedRotationRoundKey) {
        PeddlerRotation rotation = PeddlerRotation::Draw(round.Key());
        if (GameLogic::TutorialProgress().IsPeddlerBuyTutorialActive()) rotation.ApplyTutorialFreeItemOverride();
        _cachedRotation = std::make_shared<PeddlerRotation>(std::move(rotation));
        _cachedRotationRoundKey = round.Key();
    }
    return _cachedRotation;
}

void PeddlerLogic::IssueFirstRoundOnUnlock(PlayerSaveData& save, DateTime utcNow) {
    if (ReadIssueTime(save.Peddler())) return;
    IssueRound(save, 1, utcNow);
    OnChanged.Raise();
}

int PeddlerLogic::GetRefreshGemCost() const {
    const PeddlerConfigData* config = TryResolveConfig();
    // A valid cost is above 0, so 0 means an unusable config, not a free refresh.
    return config ? config->RefreshGemCost : 0;
}

PeddlerRefreshResult PeddlerLogic::TryRefreshRotation(PlayerSaveData& save, DateTime utcNow) {
    const PeddlerConfigData* config = TryResolveConfig();
    if (!config) return PeddlerRefreshResult::InvalidConfig;
    const GameItem price{GameItemType::Gem, config->RefreshGemCost};
    if (!GameLogic::Reward().SpendGameItem(save, price, GameItemSource::PeddlerPurchase)) {
        return PeddlerRefreshResult::InsufficientGem;
    }
    // Counting on from the saved number could land on the stock already on sale. From r10 with no
    // round passed, step 1 gives r11. With one passed, r11 is on sale, so step 2 gives r12. With
    // three passed, r13 is on sale and step 1 gives r11, which is still a different stock key.
    const int passedRounds = ResolveRound(save.Peddler(), *config, utcNow).Seq - save.Peddler().RotationRoundSeq;
    const bool isNextAlreadyOnSale = passedRounds == 1;
    IssueRound(save, isNextAlreadyOnSale ? 2 : 1, utcNow);
    OnChanged.Raise();
    return PeddlerRefreshResult::Success;
}

int PeddlerLogic::GetItemPurchaseCount(PlayerSaveData& save, int itemPoolIndex, DateTime utcNow) {
    const PeddlerRotationRound round = GetCurrentRound(save, utcNow);
    // Time alone does not clear the counts, so a different key means that they belong to an older
    // round and this one has none.
    if (!round.IsValid || round.Key() != save.Peddler().LastCountRoundKey) return 0;
    const auto purchases = FindPurchases(save.Peddler(), itemPoolIndex);
    return purchases ? purchases->Count : 0;
}

bool PeddlerLogic::IsItemPurchaseLimitReached(const PeddlerPoolData* entry, int purchaseCount) {
    // A missing row counts as sold out, and a limit of 0 or less means none. With a limit of 2,
    // counts 0 and 1 may buy and 2 may not.
    return !entry || (entry->PurchaseLimit > 0 && purchaseCount >= entry->PurchaseLimit);
}

const PeddlerPoolData* PeddlerLogic::TryResolvePurchasableEntry(PlayerSaveData& save, int poolIndex,
                                                                PeddlerPoolType shelf, DateTime utcNow) {
    if (GetState() == PeddlerState::Locked) {
        Log::Error("[PeddlerLogic] 구매 실패 — 행상인이 해금되지 않았습니다. poolIndex={}", poolIndex);
        return nullptr;
    }
    const auto rotation = GetCurrentRotation(save, utcNow);
    if (!rotation) {
        Log::Error("[PeddlerLogic] 구매 실패 — 로테이션이 없습니다. poolIndex={}", poolIndex);
        return nullptr;
    }
    // Costumes are bought as items.
    const PeddlerPoolData* entry = rotation->Find(poolIndex);
    // Both sides must be tile objects, or neither. A costume therefore passes for the Item shelf,
    // while a tile object cannot be bought through TryPurchaseItem.
    if (entry && (entry->PoolType == PeddlerPoolType::TileObject) == (shelf == PeddlerPoolType::TileObject))
        return entry;
    Log::Error("[PeddlerLogic] 구매 실패 — 현재 로테이션에 없는 풀 행입니다. poolIndex={}, poolType={}", poolIndex,
               shelf);
    return nullptr;
}

bool PeddlerLogic::TryPurchaseTileObject(PlayerSaveData& save, int tilePoolIndex, DateTime utcNow) {
    const auto* entry = TryResolvePurchasableEntry(save, tilePoolIndex, PeddlerPoolType::TileObject, utcNow);
    if (!entry) return false;
    // Asked before the exchange, while the gift is unclaimed; once the id below is set, the answer
    // is false.
    const bool isGift = IsTutorialFreePoolEntry(save, tilePoolIndex, utcNow);
    const auto price = isGift || entry->PriceAmount <= 0 ? std::nullopt : std::optional(entry->Price());
    if (!Exchange(save, price, entry->Reward())) return false;
    if (isGift) {
        save.Peddler().TutorialFreeItemTileObjectId = entry->RewardIndex;
        save.MarkDirty();
        GameLogic::TutorialProgress().TryCompletePeddlerBuyTutorial();
    }
    OnChanged.Raise();
    return true;
}

bool PeddlerLogic::TryPurchaseItem(PlayerSaveData& save, int itemPoolIndex, DateTime utcNow) {
    const auto* entry = TryResolvePurchasableEntry(save, itemPoolIndex, PeddlerPoolType::Item, utcNow);
    if (!entry || IsItemPurchaseLimitReached(entry, GetItemPurchaseCount(save, itemPoolIndex, utcNow))) return false;
    if (!Exchange(save, entry->Price(), entry->Reward())) return false;
    // Counted after the exchange, so a failed purchase uses up nothing. Rows without a limit are
    // not recorded.
    if (entry->PurchaseLimit > 0) CountPurchase(save.Peddler(), GetCurrentRound(save, utcNow).Key(), itemPoolIndex);
    save.MarkDirty();
    OnChanged.Raise();
    return true;
}

const PeddlerPoolData* PeddlerLogic::TryGetTutorialFreePoolEntry(PlayerSaveData& save, DateTime utcNow) {
    if (!GameLogic::TutorialProgress().IsPeddlerBuyTutorialActive() || HasClaimedTutorialFreePoolEntry(save)) {
        return nullptr;
    }
    const auto rotation = GetCurrentRotation(save, utcNow);
    // The gift is known by its place, first on the shelf, which is where
    // ApplyTutorialFreeItemOverride puts it.
    return rotation && !rotation->TileObjectEntries.empty() ? rotation->TileObjectEntries.front() : nullptr;
}

bool PeddlerLogic::IsTutorialFreePoolEntry(PlayerSaveData& save, int poolIndex, DateTime utcNow) {
    const PeddlerPoolData* gift = TryGetTutorialFreePoolEntry(save, utcNow);
    return gift && gift->Index == poolIndex;
}

bool PeddlerLogic::HasClaimedTutorialFreePoolEntry(const PlayerSaveData& save) const {
    return save.Peddler().TutorialFreeItemTileObjectId > 0;
}

}  // namespace qm
