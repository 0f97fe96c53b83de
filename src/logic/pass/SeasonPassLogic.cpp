/*
 * Runs the season pass from the save's records and the season tables. While a period is active its
 * record gathers experience, from which levels and the bonus bank are worked out afresh rather
 * than stored step by step. SyncSeasonOnEntry must run before a new period's record can be used:
 * it turns records of other periods into snapshots and opens the current one. The claims for ended
 * periods then work from those snapshots, where banked gems and missed rewards are settled
 * separately, and a snapshot can go only when it owes neither.
 */
#include "logic/pass/SeasonPassLogic.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/types/PaintColorRef.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

bool IsPassUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass);
}

/// Oldest first; none while the pass is closed. A copy, as claims remove them.
RecordList<PassBonusBankSaveRecord> EndedPeriods() {
    // Only the list is copied. Its entries are shared with the save, so a change made through one
    // of them is a change to the save.
    const auto* save = FindCurrentSave();
    return save && IsPassUnlocked() ? save->Season().SeasonBonusBanks() : RecordList<PassBonusBankSaveRecord>();
}

/// Only the paid pass pays out its bank.
bool IsBankDue(const PassBonusBankSaveRecord& entry) {
    // ClaimBonusBank sets the gems to 0 as it pays, so a paid bank is no longer due.
    return entry.IsPaidPassPurchased && entry.AccumulatedGems > 0;
}

}  // namespace

QM_RULE_OBJECT(SeasonPassLogic, SeasonPass);

const SeasonPeriodData* SeasonPassLogic::GetActivePeriod(DateTime utcNow) const {
    return IsPassUnlocked() ? GameDataContainer::GetActiveSeasonPeriod(utcNow) : nullptr;
}

bool SeasonPassLogic::HasActiveSeason() const {
    return GetActivePeriod(ServerTimeProvider::UtcNow()) != nullptr;
}

const SeasonData* SeasonPassLogic::GetCurrentSeason(DateTime utcNow) const {
    const auto* period = GetActivePeriod(utcNow);
    return period ? GameDataContainer::SeasonsByIndex().Find(period->SeasonIndex) : nullptr;
}

TimeSpan SeasonPassLogic::GetRemainingTime(DateTime utcNow) const {
    const auto* period = GetActivePeriod(utcNow);
    return period ? period->EndDateUtc - utcNow : TimeSpan::Zero();
}

// Null also while a period is running but SyncSeasonOnEntry has not yet opened its record;
// experience, claims and buffs are all refused until then.
std::shared_ptr<PassSaveRecord> SeasonPassLogic::GetActiveSeasonSaveData() const {
    const auto* save = FindCurrentSave();
    const auto* period = GetActivePeriod(ServerTimeProvider::UtcNow());
    if (!save || !period) return nullptr;
    // A season comes round again; its record of an earlier period is not this one's until the next sync resets it.
    auto record = save->Season().FindPassSaveData(period->SeasonIndex);
    return record && record->PeriodIndex == period->Index ? record : nullptr;
}

bool SeasonPassLogic::SyncSeasonOnEntry() {
    auto* save = FindCurrentSave();
    const auto* period = GetActivePeriod(ServerTimeProvider::UtcNow());
    if (!save || !period) return false;

    auto& records = save->Season().Seasons();
    // Runs backwards so that an erase shifts only positions already visited.
    for (auto position = std::ssize(records) - 1; position >= 0; --position) {
        const PassSaveRecord& record = *records[position];
        if (record.SeasonIndex == period->SeasonIndex && record.PeriodIndex == period->Index) continue;
        // The snapshot has to come before the erase, which removes the record this reference
        // points to.
        save->Season().SeasonBonusBanks().push_back(Snapshot(record));
        records.erase(records.begin() + position);
    }
    save->Season().GetOrCreatePassSaveData(period->SeasonIndex, period->Index);
    save->MarkDirty();
    OnSeasonSynced.Raise();
    // True says that a period is active, not that anything was closed; a repeat call raises the
    // event again.
    return true;
}

// The snapshot keeps the level reached instead of the experience, since missed rewards need only
// that. Banked gems are copied even without the paid pass, and IsBankDue sorts those out later.
std::shared_ptr<PassBonusBankSaveRecord> SeasonPassLogic::Snapshot(const PassSaveRecord& ended) const {
    return std::make_shared<PassBonusBankSaveRecord>(PassBonusBankSaveRecord{
        .SeasonIndex = ended.SeasonIndex,
        .PeriodIndex = ended.PeriodIndex,
        .AccumulatedGems = ended.BonusBankGems,
        .IsPaidPassPurchased = ended.IsPaidPassPurchased,
        .ClaimedFreeLevels = ended.ClaimedFreeLevels,
        .ClaimedPaidLevels = ended.ClaimedPaidLevels,
        .MaxLevel = LevelIn(ended.SeasonIndex, ended.Exp),
    });
}

std::span<const SeasonRewardData> SeasonPassLogic::GetSeasonRewards(int seasonIndex) const {
    const auto* rewards = GameDataContainer::SeasonRewardsBySeasonIndex().Find(seasonIndex);
    return rewards ? std::span(*rewards) : std::span<const SeasonRewardData>();
}

// RequireExp is the cost of one level, not a running total. With costs of 100, 200 and 300, an exp
// of 350 pays 100 and 200, and the 50 left cannot pay 300, so the level is 2. A season without
// rows gives 0.
int SeasonPassLogic::LevelIn(int seasonIndex, int exp) const {
    int level = 0;
    for (const SeasonRewardData& row : GetSeasonRewards(seasonIndex)) {
        if (exp < row.RequireExp) break;
        exp -= row.RequireExp;
        level = row.Level;
    }
    return level;
}

int SeasonPassLogic::GetCurrentLevel(int exp) const {
    const auto* period = GetActivePeriod(ServerTimeProvider::UtcNow());
    return period ? LevelIn(period->SeasonIndex, exp) : 0;
}

// The sum of the level costs up to and including the given level: with costs of 100, 200 and 300,
// level 2 needs 300. A level past the last row gives the whole track, which GetTotalRequiredExp
// relies on.
int SeasonPassLogic::GetCumulativeExp(int seasonIndex, int level) const {
    int total = 0;
    for (const SeasonRewardData& row : GetSeasonRewards(seasonIndex)) {
        total = SaturatingAdd(total, row.RequireExp);
        if (row.Level >= level) break;
    }
    return total;
}

int SeasonPassLogic::GetTotalRequiredExp(int seasonIndex) const {
    return GetCumulativeExp(seasonIndex, std::numeric_limits<int>::max());
}

int SeasonPassLogic::GetMaxLevel(int seasonIndex) const {
    const auto rewards = GetSeasonRewards(seasonIndex);
    // Relies on the rows being in ascending order, as do the loops that break at the first level
    // out of reach.
    return rewards.empty() ? 0 : rewards.back().Level;
}

bool SeasonPassLogic::IsMaxLevel(int seasonIndex, int exp) const {
    const int maxLevel = GetMaxLevel(seasonIndex);
    // Without the first check a season that has no rewards would count as finished, its highest
    // level being 0.
    return maxLevel >= 1 && GetCurrentLevel(exp) >= maxLevel;
}

bool SeasonPassLogic::AddExp(int amount) {
    const auto record = GetActiveSeasonSaveData();
    if (amount < 1 || !record) return false;
    // Experience is not capped at the last level, because the bank is worked out from the excess.
    record->Exp = SaturatingAdd(record->Exp, amount);
    UpdateBonusBank(*record);
    CurrentSave().MarkDirty();
    OnExpChanged.Raise();
    return true;
}

// Sets the bank from the total experience instead of adding to it, so running it twice changes
// nothing and a remainder counts towards the next conversion. With 600 required, 1250 earned, 100
// per conversion and 5 gems each, the 650 over make 6 conversions and 30 gems, or 20 if that is
// the maximum.
void SeasonPassLogic::UpdateBonusBank(PassSaveRecord& record) {
    const SeasonData* season = GameDataContainer::SeasonsByIndex().Find(record.SeasonIndex);
    const int required = GetTotalRequiredExp(record.SeasonIndex);
    if (!season || required < 1 || record.Exp <= required) return;
    // A term below 1 switches the bank off, which also keeps a zero out of the division below.
    if (std::min({season->BonusBankExpPerConversion, season->BonusBankGemPerConversion, season->BonusBankMaxGem}) < 1)
        return;

    // Held in 64 bits so that the product below cannot overflow before the maximum is applied.
    const std::int64_t conversions = (record.Exp - required) / season->BonusBankExpPerConversion;
    const auto gems = static_cast<int>(
        std::min<std::int64_t>(conversions * season->BonusBankGemPerConversion, season->BonusBankMaxGem));
    if (std::exchange(record.BonusBankGems, gems) != gems) OnBonusBankChanged.Raise();
}

bool SeasonPassLogic::ActivatePaidPass() {
    const auto record = GetActiveSeasonSaveData();
    if (!record || record->IsPaidPassPurchased) return false;
    // The bank fills whether or not this is set, so gems banked before the purchase are paid out
    // as well once the period has ended.
    record->IsPaidPassPurchased = true;
    CurrentSave().MarkDirty();
    OnPaidPassActivated.Raise();
    return true;
}

bool SeasonPassLogic::CanClaimFreeReward(int level) const {
    const auto record = GetActiveSeasonSaveData();
    // Level 0 has to be refused by name, as a player who has reached nothing would otherwise pass
    // the level check for it.
    return record && level >= 1 && !record->HasClaimedFreeLevel(level) &&
           LevelIn(record->SeasonIndex, record->Exp) >= level;
}

bool SeasonPassLogic::CanClaimPaidReward(int level) const {
    const auto record = GetActiveSeasonSaveData();
    return record && record->IsPaidPassPurchased && level >= 1 && !record->HasClaimedPaidLevel(level) &&
           LevelIn(record->SeasonIndex, record->Exp) >= level;
}

const SeasonRewardData* SeasonPassLogic::FindReward(int seasonIndex, int level) const {
    const auto rewards = GetSeasonRewards(seasonIndex);
    const auto row = std::ranges::find(rewards, level, &SeasonRewardData::Level);
    return row == rewards.end() ? nullptr : &*row;
}

std::optional<GameItem> SeasonPassLogic::ClaimFreeReward(int level) {
    const auto record = GetActiveSeasonSaveData();
    const auto* row = record && CanClaimFreeReward(level) ? FindReward(record->SeasonIndex, level) : nullptr;
    // Also ends here when the level is within reach but the track has no row for it; nothing is
    // then marked as claimed.
    if (!row) return std::nullopt;
    // From here on the level counts as claimed, so a caller that drops the returned item cannot
    // get it by asking again.
    record->ClaimedFreeLevels.push_back(level);
    CurrentSave().MarkDirty();
    OnFreeRewardClaimed.Raise(level);
    return row->FreeReward();
}

std::optional<GameItem> SeasonPassLogic::ClaimPaidReward(int level) {
    const auto record = GetActiveSeasonSaveData();
    const auto* row = record && CanClaimPaidReward(level) ? FindReward(record->SeasonIndex, level) : nullptr;
    if (!row) return std::nullopt;
    record->ClaimedPaidLevels.push_back(level);
    CurrentSave().MarkDirty();
    OnPaidRewardClaimed.Raise(level);
    return row->PaidReward();
}

// With costs of 100, 200 and 300 and an exp of 350, the level is 2, level 3 needs 600 in total,
// and 250 are missing. 0 means that there is no record or no further level.
int SeasonPassLogic::GetExpToNextLevel() const {
    const auto record = GetActiveSeasonSaveData();
    if (!record) return 0;
    const int level = LevelIn(record->SeasonIndex, record->Exp);
    if (level >= GetMaxLevel(record->SeasonIndex)) return 0;
    return std::max(0, GetCumulativeExp(record->SeasonIndex, level + 1) - record->Exp);
}

bool SeasonPassLogic::TryUnlockNextLevelWithGem() {
    const int exp = GetExpToNextLevel();
    if (exp == 0) return false;
    // One gem buys one point of experience, so 250 missing points cost 250 gems and AddExp lands
    // exactly on the next level.
    if (!GameLogic::Reward().SpendGameItem({GameItemType::Gem, exp}, GameItemSource::SeasonPassLevelUnlock))
        return false;
    if (AddExp(exp)) return true;
    Log::Error("[SeasonPassLogic] Gem was spent but Exp({0}) could not be granted. Player lost {0} gem(s).", exp);
    return false;
}

BonusBankInfo SeasonPassLogic::GetBonusBankInfo() const {
    const auto record = GetActiveSeasonSaveData();
    const SeasonData* season = record ? GameDataContainer::SeasonsByIndex().Find(record->SeasonIndex) : nullptr;
    if (!season) return {};
    return {record->BonusBankGems, season->BonusBankMaxGem, season->BonusBankExpPerConversion,
            season->BonusBankGemPerConversion};
}

bool SeasonPassLogic::IsBonusBankFull() const {
    const BonusBankInfo bank = GetBonusBankInfo();
    // With no record the info is all zeros, which the first check keeps from reading as a full
    // bank.
    return bank.MaxGems >= 1 && bank.Gems >= bank.MaxGems;
}

bool SeasonPassLogic::HasPendingBonusBankClaim() const {
    return !GetBonusBanksDue().empty();
}

std::vector<std::shared_ptr<PassBonusBankSaveRecord>> SeasonPassLogic::GetBonusBanksDue() const {
    std::vector<std::shared_ptr<PassBonusBankSaveRecord>> due;
    for (const auto& entry : EndedPeriods()) {
        if (IsBankDue(*entry)) due.push_back(entry);
    }
    return due;
}

// Empties each due bank but leaves its entry in the save, as the entry may still owe missed
// rewards. A second call finds nothing due and returns 0.
int SeasonPassLogic::ClaimBonusBank() {
    int paid = 0;
    for (const auto& entry : GetBonusBanksDue()) {
        const int gems = std::exchange(entry->AccumulatedGems, 0);
        GameLogic::Reward().EarnGameItem({GameItemType::Gem, gems}, GameItemSource::SeasonPassBonusBank);
        paid += gems;
    }
    if (paid > 0) CurrentSave().MarkDirty();
    return paid;
}

bool SeasonPassLogic::HasPendingMissedRewardsClaim() const {
    return std::ranges::any_of(EndedPeriods(), [this](const auto& entry) { return !GetMissedRewards(*entry).empty(); });
}

std::vector<GameItem> SeasonPassLogic::GetPendingMissedRewards() const {
    std::vector<GameItem> missed;
    for (const auto& entry : EndedPeriods()) std::ranges::copy(GetMissedRewards(*entry), std::back_inserter(missed));
    return missed;
}

// Goes through the track up to the level reached, free reward before paid. With level 3 reached,
// free levels 1 and 2 claimed and paid level 1 claimed on a bought pass, it gives paid 2, free 3
// and paid 3.
std::vector<GameItem> SeasonPassLogic::GetMissedRewards(const PassBonusBankSaveRecord& entry) const {
    if (!IsPassUnlocked()) return {};
    std::vector<GameItem> missed;
    for (const SeasonRewardData& row : GetSeasonRewards(entry.SeasonIndex)) {
        if (row.Level > entry.MaxLevel) break;
        if (!entry.HasClaimedFreeLevel(row.Level)) missed.push_back(row.FreeReward());
        if (entry.IsPaidPassPurchased && !entry.HasClaimedPaidLevel(row.Level)) missed.push_back(row.PaidReward());
    }
    return missed;
}

// Earns the missed rewards of every ended period, then either drops the entry or marks its levels
// as claimed. The rewards must be listed before the marking, which would empty the list.
void SeasonPassLogic::ClaimMissedRewards() {
    const auto ended = EndedPeriods();
    if (ended.empty()) return;
    for (const auto& entry : ended) {
        for (const GameItem& reward : GetMissedRewards(*entry)) {
            GameLogic::Reward().EarnGameItem(reward, GameItemSource::SeasonPassReward, PaintPaletteIds::Original);
        }
        if (!IsBankDue(*entry)) {
            // This changes the save's list, while the loop runs over the copy.
            CurrentSave().Season().RemoveBonusBank(entry);
            continue;
        }
        // Its bank is still to be paid, and it stays for that with its levels claimed.
        for (const SeasonRewardData& row : GetSeasonRewards(entry->SeasonIndex)) {
            if (row.Level > entry->MaxLevel) break;
            // The same conditions as in GetMissedRewards, so that it finds nothing in this entry
            // afterwards.
            if (!entry->HasClaimedFreeLevel(row.Level)) entry->ClaimedFreeLevels.push_back(row.Level);
            if (entry->IsPaidPassPurchased && !entry->HasClaimedPaidLevel(row.Level))
                entry->ClaimedPaidLevels.push_back(row.Level);
        }
    }
    CurrentSave().MarkDirty();
}

// Drops an entry only when both its bank and its rewards are settled, such as one whose rewards
// were claimed before its bank. While the pass is locked EndedPeriods is empty, so nothing is
// dropped.
void SeasonPassLogic::RemovePendingBonusBank() {
    for (const auto& entry : EndedPeriods()) {
        if (!IsBankDue(*entry) && GetMissedRewards(*entry).empty()) CurrentSave().Season().RemoveBonusBank(entry);
    }
}

}  // namespace qm
