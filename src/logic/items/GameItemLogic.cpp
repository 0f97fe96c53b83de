/*
 * Gives items to a player's save and takes them out again. EarnGameItem validates, Grant stores by
 * kind and AnnounceEarned reports; SpendGameItem does the same with Take and NotifySpent. Both ask
 * for a durable save last, and only after a success. Purse counters share one table, and the other
 * kinds go through switches that refuse what they don't know. Season exp, buffs and event tokens
 * go to rules that aren't handed the save passed in here.
 */
#include "logic/items/GameItemLogic.h"

#include <algorithm>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/items/ProfileCosmeticLogic.h"
#include "logic/offers/PiggybankLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"

namespace qm {
namespace {

using enum GameItemType;

// Called with the index of a tile object or cat skin that the player gets for the first time. An
// unset hook is skipped.
struct FirstOwnershipHooks {
    std::function<void(int)> TileObject;
    std::function<void(int)> CatSkin;
};

ProcessState<FirstOwnershipHooks> Hooks;

/// A kind that is one counter of the purse.
struct PurseCounter {
    GameItemType Type;
    // Member pointers let ChangeCounter work on whichever counter an entry names.
    int (CurrencySaveDomain::*Get)() const;
    void (CurrencySaveDomain::*Set)(int);
};

// Kinds listed here are granted, spent and counted through this table before any switch is
// reached. Gems are not among them, because they are held as a paid and a free part.
constexpr PurseCounter PurseCounters[] = {
    {Coin, &CurrencySaveDomain::Coin, &CurrencySaveDomain::SetCoin},
    {AdSkipTicket, &CurrencySaveDomain::AdSkipTicket, &CurrencySaveDomain::SetAdSkipTicket},
    {PeddlerCoin, &CurrencySaveDomain::PeddlerCoin, &CurrencySaveDomain::SetPeddlerCoin},
    {Paint, &CurrencySaveDomain::Paint, &CurrencySaveDomain::SetPaint},
    {FlowerRed, &CurrencySaveDomain::FlowerRed, &CurrencySaveDomain::SetFlowerRed},
    {FlowerYellow, &CurrencySaveDomain::FlowerYellow, &CurrencySaveDomain::SetFlowerYellow},
    {FlowerBlue, &CurrencySaveDomain::FlowerBlue, &CurrencySaveDomain::SetFlowerBlue},
};

const PurseCounter* FindPurseCounter(GameItemType type) {
    const auto* found = std::ranges::find(PurseCounters, type, &PurseCounter::Type);
    return found == std::end(PurseCounters) ? nullptr : found;
}

/// False when that would leave less than nothing.
bool ChangeCounter(CurrencySaveDomain& purse, const PurseCounter& counter, int change) {
    // Saturating, so a grant to a nearly full counter stops at the limit and doesn't wrap to a
    // negative balance.
    const int balance = SaturatingAdd((purse.*counter.Get)(), change);
    // With 30 coins a change of -50 gives -20 and is refused before the setter runs, so the purse
    // keeps its 30. A gain is never refused.
    if (change < 0 && balance < 0) return false;
    (purse.*counter.Set)(balance);
    return true;
}

PlayerSaveData* FindSaveOrWarn() {
    auto* save = FindCurrentSave();
    if (!save) Log::Warning("[GameItemLogic] SaveDataController instance is not available.");
    return save;
}

void RequestDurableSaveIfLive(const PlayerSaveData& save) {
    // Compared by address, so a save other than the current one is changed in memory and no write
    // is requested for it.
    if (&save == FindCurrentSave()) SaveDataController::Find()->RequestDurableSave();
}

bool CheckAmount(const GameItem& item) {
    if (item.Amount <= 0) Log::Warning("[GameItemLogic] Invalid reward amount ({}) for {}", item.Amount, item.Type);
    return item.Amount > 0;
}

bool CheckIndex(const GameItem& item, std::string_view use) {
    if (item.Index >= 1) return true;
    Log::Warning("[GameItemLogic] {} {} requires a valid Index{}.", item.Type, use,
                 item.Type == LiveOpsSeasonToken ? " (라이브옵스 이벤트 인덱스)" : "");
    return false;
}

// Kinds that mean nothing without an index. Season exp, builders and the bus pass are not listed,
// since granting them goes by the amount alone.
bool NeedsIndex(GameItemType type) {
    constexpr GameItemType Kinds[] = {
        CatPlayAction,   TileObject,        Cat, LiveOpsToken, CatSkin, Buff, Feed, ProfileFrame, ProfileNicknameTheme,
        TileObjectTheme, LiveOpsSeasonToken};
    return std::ranges::find(Kinds, type) != std::end(Kinds);
}

bool RefuseUnsupported(GameItemType type) {
    Log::Warning("[GameItemLogic] Unsupported reward type: {}", type);
    return false;
}

/// A buff or a cosmetic is one thing, whatever its amount says.
int ReportedAmount(const GameItem& item) {
    return item.Type == Buff || IsDurationAmountItem(item.Type) ? 1 : item.Amount;
}

void TrackEarned(const GameItem& item, GameItemSource source) {
    Analytics::Track(AnalyticsEvents::EarnVirtualCurrency(EnumName(item.Type), ReportedAmount(item), EnumName(source)));
}

void GrantGems(CurrencySaveDomain& purse, int amount, GameItemSource source) {
    // Bought gems are kept apart from given ones. TrySpendGem and GiveBackGems rely on the two
    // parts staying separate.
    if (source == GameItemSource::IapPurchase) {
        purse.SetPaidGem(SaturatingAdd(purse.PaidGem(), amount));
    } else {
        purse.SetFreeGem(SaturatingAdd(purse.FreeGem(), amount));
    }
}

void AddToStock(PlayerSaveData& save, OrderedMap<int, int>& stock, const GameItem& item) {
    // A missing entry counts as 0 and is added by the assignment. Writing to the map doesn't tell
    // the save, so it is marked afterwards.
    stock[item.Index] = SaturatingAdd(stock.GetOr(item.Index, 0), item.Amount);
    save.MarkDirty();
}

void GrantCatSkin(PlayerSaveData& save, const GameItem& item) {
    int& count = save.CatsDomain().CatSkin()[item.Index];
    // Has to be read before the amount is added, as a count of 0 is what tells a first costume
    // from a further one.
    const bool isFirst = count == 0;
    count = SaturatingAdd(count, item.Amount);
    // Runs after the count has been raised, so a hook that looks at the save finds the costume
    // there.
    if (isFirst && Hooks->CatSkin) Hooks->CatSkin(item.Index);
    save.MarkDirty();
}

void NoteTileObjectOwned(PlayerSaveData& save, int tileObjectId) {
    // The hook depends on the answer of the record, so it runs only when the id was newly added.
    if (save.Town().TryAddOwnTileObjectAtLeastOnce(tileObjectId) && Hooks->TileObject) Hooks->TileObject(tileObjectId);
}

/// One entry each, since each is presented on its own.
void QueuePending(PlayerSaveData& save, const GameItem& item, int paletteId = 0) {
    // Three cats become three entries of amount 1.
    for (int i = 0; i < item.Amount; ++i)
        save.PendingRewardsDomain().AddPendingReward(item.Type, 1, item.Index, paletteId);
}

bool GrantTheme(PlayerSaveData& save, const GameItem& item) {
    const auto& members = GameDataContainer::GetThemeMemberCounts(item.Index);
    // Checked before anything is written, so a refused theme leaves the save as it was.
    if (members.empty()) {
        Log::Error(
            "[GameItemLogic] TileObjectTheme {}에 구성 타일오브젝트가 없습니다 (data_tile_object_theme_member.csv). "
            "지급 중단.",
            item.Index);
        return false;
    }
    // The member objects count as owned at once, which moves the codex forward, while the theme
    // itself waits in the pending list to be presented.
    for (const auto& member : members) NoteTileObjectOwned(save, member.TileObject->Index);
    QueuePending(save, item);
    save.MarkDirty();
    return true;
}

bool GrantSeasonExp(const GameItem& item) {
    // Refused without a warning while the season pass is locked. The false also keeps EarnGameItem
    // from tracking exp that was not given.
    if (!GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass)) return false;
    if (GameLogic::SeasonPass().AddExp(item.Amount)) return true;
    Log::Warning("[GameItemLogic] Failed to add season exp. Amount={}, SeasonIndex={}", item.Amount, item.Index);
    return false;
}

bool GrantProfileCosmetic(ProfileSaveDomain& profile, const GameItem& item) {
    // Cosmetics of the pass band follow from the pass being active, so they are not granted as
    // items.
    if (GameLogic::ProfileCosmetic().IsPassBand(item.Type, item.Index)) {
        Log::Warning("[GameItemLogic] Pass 밴드 코스메틱은 지급 대상이 아닙니다(패스 활성 파생). Type={}, Index={}",
                     item.Type, item.Index);
        return false;
    }
    // EarnGameItem skips its amount check for cosmetics, so 0 has to be caught here: -1 is
    // permanent, 1 or more is a number of days, and 0 is neither.
    if (item.Amount == 0) {
        Log::Warning("[GameItemLogic] {} reward requires Amount = -1(permanent) or >= 1(days). Index={}", item.Type,
                     item.Index);
        return false;
    }
    const std::int64_t now = Clock::UtcNow().ToUnixSeconds();
    return item.Type == ProfileFrame ? profile.GrantFrame(item.Index, item.Amount, now)
                                     : profile.GrantNicknameTheme(item.Index, item.Amount, now);
}

/// Builders past the most that a player may have are dropped.
void GrantBuilders(PlayerSaveData& save, int amount) {
    while (amount > 0 && GameLogic::MoleWorkshop().GrantBuilder(save)) --amount;
}

bool TakePlayTickets(PlayerSaveData& save, const GameItem& item) {
    int* tickets = save.CatPlayAction().CatPlayActionItemDict().Find(item.Index);
    // Nothing is taken unless the whole amount is there. An index without an entry counts as no
    // tickets.
    if (!tickets || *tickets < item.Amount) return false;
    *tickets -= item.Amount;
    save.MarkDirty();
    return true;
}

bool TakeFeed(PlayerSaveData& save, const GameItem& item) {
    const int held = save.Feed().GetInventoryCount(item.Index);
    if (held < item.Amount) return false;
    save.Feed().SetInventoryCount(item.Index, held - item.Amount);
    save.MarkDirty();
    return true;
}

bool GrantLiveOpsToken(const GameItem& item, GameItemSource source) {
    LiveOpsEventLogic& events = GameLogic::LiveOpsEvent();
    return source == GameItemSource::IapPurchase ? events.AddTokenFromPurchase(item.Index, item.Amount)
                                                 : events.AddToken(item.Index, item.Amount);
}

/// Gives what `use` answers for the seasonal event that keeps such tokens.
bool WithSeasonTokens(int eventIndex, auto use) {
    // The two events are different types, which is why the callable takes its argument as auto.
    // Adding and spending both come through here, so an event that keeps season tokens needs its
    // branch only once. An event without a branch is logged and answers false.
    if (eventIndex == LiveOpsEventIds::SummerPinball) return use(GameLogic::SummerPinball());
    if (eventIndex == LiveOpsEventIds::SpookyCatTown) return use(GameLogic::SpookyCatTown());
    Log::Error(
        "[GameItemLogic] 이벤트 {0}의 시즌 재화 저장소가 배선되지 않았다. "
        "C타입 이벤트를 추가했다면 TryAddLiveOpsSeasonToken/TrySpendLiveOpsSeasonToken에 arm을 넣을 것.",
        eventIndex);
    return false;
}

bool TryAddLiveOpsSeasonToken(const GameItem& item, GameItemSource source) {
    // Outside the event only a purchase gets past this line.
    if (!GameItemLogic::IsLiveOpsGrantAllowed(item.Index, source)) return false;
    // A purchase skips the activity check, so the event's record is fetched or created before
    // tokens are added.
    if (source == GameItemSource::IapPurchase) GameLogic::LiveOpsEvent().GetOrCreateRecordForGrant(item.Index);
    return WithSeasonTokens(item.Index, [&](auto& event) { return event.AddSeasonToken(item.Amount); });
}

bool TrySpendLiveOpsSeasonToken(const GameItem& item) {
    return WithSeasonTokens(item.Index, [&](auto& event) { return event.SpendSeasonToken(item.Amount); });
}

// Relies on SpendGameItem having checked that the amount is at least 1. A negative amount would
// turn the negation below into a gain.
bool Take(PlayerSaveData& save, const GameItem& item) {
    if (const auto* counter = FindPurseCounter(item.Type))
        return ChangeCounter(save.Currency(), *counter, -item.Amount);
    switch (item.Type) {
        case Gem: return GameItemLogic::TrySpendGem(save, item.Amount).has_value();
        case CatPlayAction: return CheckIndex(item, "spend") && TakePlayTickets(save, item);
        case Feed: return CheckIndex(item, "spend") && TakeFeed(save, item);
        case LiveOpsSeasonToken: return CheckIndex(item, "spend") && TrySpendLiveOpsSeasonToken(item);
        case LiveOpsToken:
            return CheckIndex(item, "spend") && GameLogic::LiveOpsEvent().SpendToken(item.Index, item.Amount);
        // Tile objects and costumes can be earned but not spent, and they are refused with a
        // message of their own.
        case TileObject:
            Log::Warning("[GameItemLogic] TileObject inventory is not supported. Use placement flow instead.");
            return false;
        case CatSkin: Log::Warning("[GameItemLogic] CatSkin inventory is not directly spendable."); return false;
        default: return RefuseUnsupported(item.Type);
    }
}

}  // namespace

QM_RULE_OBJECT(GameItemLogic, Reward);

void GameItemLogic::SetOnTileObjectOwnedFirstTime(std::function<void(int)> hook) {
    Hooks->TileObject = std::move(hook);
}

void GameItemLogic::SetOnCatSkinOwnedFirstTime(std::function<void(int)> hook) {
    Hooks->CatSkin = std::move(hook);
}

bool GameItemLogic::EarnGameItem(const GameItem& item, GameItemSource source, int paletteId) {
    auto* save = FindSaveOrWarn();
    return save && EarnGameItem(*save, item, source, paletteId);
}

bool GameItemLogic::EarnGameItem(PlayerSaveData& save, const GameItem& item, GameItemSource source, int paletteId) {
    // Cosmetics are let through because -1 is a valid amount for them; GrantProfileCosmetic makes
    // the check that they need.
    if (!IsDurationAmountItem(item.Type) && !CheckAmount(item)) return false;
    if (NeedsIndex(item.Type) && !CheckIndex(item, "reward")) return false;
    // A refused grant ends here, so it is neither tracked nor announced and asks for no save.
    if (!Grant(save, item, source, paletteId)) return false;
    AnnounceEarned(save, item, source);
    RequestDurableSaveIfLive(save);
    return true;
}

// Stores the item without reporting it or asking for a durable save. The palette is used only for
// a tile object.
bool GameItemLogic::Grant(PlayerSaveData& save, const GameItem& item, GameItemSource source, int paletteId) {
    if (const auto* counter = FindPurseCounter(item.Type)) return ChangeCounter(save.Currency(), *counter, item.Amount);
    switch (item.Type) {
        case Gem: GrantGems(save.Currency(), item.Amount, source); return true;
        case CatPlayAction: AddToStock(save, save.CatPlayAction().CatPlayActionItemDict(), item); return true;
        case Feed: AddToStock(save, save.Feed().Inventory, item); return true;
        case CatSkin: GrantCatSkin(save, item); return true;
        case Cat: QueuePending(save, item); return true;
        case TileObject:
            NoteTileObjectOwned(save, item.Index);
            QueuePending(save, item, paletteId);
            return true;
        case TileObjectTheme: return GrantTheme(save, item);
        case LiveOpsToken: return GrantLiveOpsToken(item, source);
        case LiveOpsSeasonToken: return TryAddLiveOpsSeasonToken(item, source);
        case SeasonExp: return GrantSeasonExp(item);
        // Counts as a success even when builders past the limit were dropped.
        case MoleBuilder: GrantBuilders(save, item.Amount); return true;
        case CatBusPass:
            GameLogic::CatBus().ExtendPackage(save, item.Amount, ServerTimeProvider::NowEpochSeconds());
            return true;
        case Buff: GameLogic::Buff().Grant(item.Index); return true;
        case ProfileFrame:
        case ProfileNicknameTheme: return GrantProfileCosmetic(save.Profile(), item);
        default: return RefuseUnsupported(item.Type);
    }
}

void GameItemLogic::AnnounceEarned(PlayerSaveData& save, const GameItem& item, GameItemSource source) {
    TrackEarned(item, source);
    // Grant has already queued cats, tile objects and themes by now. The processor must be told
    // after that, so that it finds the new entries.
    switch (item.Type) {
        case Coin:
            GameLogic::BearFish().AddProgress(BearFishMissionType::CoinEarn, item.Amount);
            GameLogic::Piggybank().Accumulate(save, item.Amount, source);
            break;
        case Cat:
        case TileObject:
        case TileObjectTheme: PendingRewardProcessor::NotifyPendingAdded(); break;
        case ProfileFrame:
        case ProfileNicknameTheme: OnProfileCosmeticEarned.Raise(item.Type, item.Index); break;
        default: break;
    }
}

bool GameItemLogic::SpendGameItem(const GameItem& item, GameItemSource source) {
    auto* save = FindSaveOrWarn();
    return save && SpendGameItem(*save, item, source);
}

bool GameItemLogic::SpendGameItem(PlayerSaveData& save, const GameItem& item, GameItemSource source) {
    // The amount is checked first, so Take never sees zero or less from here.
    if (!CheckAmount(item) || !Take(save, item)) return false;
    NotifySpent(item, source);
    RequestDurableSaveIfLive(save);
    return true;
}

// Spends through SpendGameItem, so the cost is tracked and saved like any other. That call answers
// only true or false, so the split is found by comparing the purse before and after.
std::optional<GemSpend> GameItemLogic::SpendGems(PlayerSaveData& save, int amount, GameItemSource source) {
    const CurrencySaveDomain& purse = save.Currency();
    // Copied, because purse is a reference and changes with the spend. With 30 paid and 50 free
    // gems a cost of 40 leaves 0 and 40, so the answer is 30 paid and 10 free.
    const GemSpend held{purse.PaidGem(), purse.FreeGem()};
    if (!SpendGameItem(save, {Gem, amount}, source)) return std::nullopt;
    return GemSpend{held.Paid - purse.PaidGem(), held.Free - purse.FreeGem()};
}

// Puts each gem back in the part it came from, which a grant can't do, as GrantGems adds the whole
// amount to one part. Since it goes around EarnGameItem, it tracks the return and asks for the
// save itself.
void GameItemLogic::GiveBackGems(PlayerSaveData& save, const GemSpend& spend, GameItemSource source) {
    CurrencySaveDomain& purse = save.Currency();
    purse.SetPaidGem(SaturatingAdd(purse.PaidGem(), spend.Paid));
    purse.SetFreeGem(SaturatingAdd(purse.FreeGem(), spend.Free));
    TrackEarned({Gem, SaturatingAdd(spend.Paid, spend.Free)}, source);
    RequestDurableSaveIfLive(save);
}

// Each item stands on its own: a refused one neither stops nor undoes the others, and true means
// that at least one was given. The |= keeps calling for the remaining items after a success, where
// || would stop.
bool GameItemLogic::ApplyGameItems(const std::vector<GameItem>& items, GameItemSource source) {
    bool isAnyEarned = false;
    for (const GameItem& item : items) isAnyEarned |= EarnGameItem(item, source);
    return isAnyEarned;
}

// Not all or nothing: what can be paid is spent even when another item in the list can't be, so
// true doesn't mean that the whole list was paid.
bool GameItemLogic::SpendGameItems(const std::vector<GameItem>& items, GameItemSource source) {
    bool isAnySpent = false;
    for (const GameItem& item : items) isAnySpent |= SpendGameItem(item, source);
    return isAnySpent;
}

void GameItemLogic::NotifySpent(const GameItem& item, GameItemSource source) {
    Analytics::Track(
        AnalyticsEvents::SpendVirtualCurrency(EnumName(item.Type), ReportedAmount(item), EnumName(source)));
}

bool GameItemLogic::IsLiveOpsGrantAllowed(int eventIndex, GameItemSource source) {
    // Purchases pass without a look at the event. Other sources need it to be active by server
    // time.
    return source == GameItemSource::IapPurchase ||
           GameLogic::LiveOpsEvent().IsActiveForEvent(eventIndex, ServerTimeProvider::UtcNow());
}

void GameItemLogic::TrackLiveOpsSeasonTokenEarned(int eventIndex, int amount, GameItemSource source) {
    // TrackEarned returns nothing, so this return only ends the method and leaves the warning for
    // values out of range.
    if (eventIndex >= 1 && amount >= 1) return TrackEarned({LiveOpsSeasonToken, amount, eventIndex}, source);
    Log::Warning("[GameItemLogic] LiveOpsSeasonToken earn tracking skipped (eventIndex={}, amount={}).", eventIndex,
                 amount);
}

std::optional<GemSpend> GameItemLogic::TrySpendGem(PlayerSaveData& save, int amount) {
    // Refused before any write, so both parts stay untouched when the gems don't suffice.
    if (amount < 1 || save.Gem() < amount) return std::nullopt;
    CurrencySaveDomain& purse = save.Currency();
    // Paid gems go first and free ones cover the rest: with 10 paid, a cost of 25 takes 10 paid
    // and 15 free.
    const int paid = std::min(amount, purse.PaidGem());
    const GemSpend spend{paid, amount - paid};
    purse.SetPaidGem(purse.PaidGem() - spend.Paid);
    purse.SetFreeGem(purse.FreeGem() - spend.Free);
    return spend;
}

// No value means that holdings of this kind aren't counted here, which is not the same as 0.
// GetPriceRichText depends on the difference to leave such prices uncolored.
std::optional<int> GameItemLogic::TryGetOwnedAmount(const PlayerSaveData& save, const GameItem& item) {
    if (const auto* counter = FindPurseCounter(item.Type)) return (save.Currency().*counter->Get)();
    if (item.Type == Gem) return save.Gem();
    if (item.Type == CatPlayAction && item.Index > 0)
        return save.CatPlayAction().CatPlayActionItemDict().GetOr(item.Index, 0);
    return std::nullopt;
}

std::optional<int> GameItemLogic::TryGetOwnedAmount(const PlayerSaveData& save, GameItemType type) {
    return TryGetOwnedAmount(save, GameItem{type});
}

}  // namespace qm
