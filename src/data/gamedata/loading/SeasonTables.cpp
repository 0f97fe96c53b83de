/*
 * Loads seasons with their periods and rewards, the town rank tables, and the profile frames and
 * nickname themes. Most loaders pass a row reader to TableFile, which builds the keyed or grouped
 * result; a reader returns nullopt to leave a row out. The town rank reward tiers are collected by
 * hand into a sorted list, and the town score settings come from a single row. Date cells of the
 * rank periods are taken as Pacific time and stored as UTC.
 */
#include <algorithm>

#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/ProfileCosmeticData.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/gamedata/rows/TownRankData.h"

namespace qm::GameDataLoader {
namespace {

std::optional<SeasonData> ReadSeason(const TableRow& row) {
    // The colour is read first because it alone decides whether the season is kept. No default
    // colour is used, so a bad cell costs the whole season, not just its tint.
    const auto color = Color::Parse(row.Text("CoreColor"));
    if (!color) {
        Log::Warning("[DataLoader] Invalid CoreColor '{}' in data_season.csv", row.Text("CoreColor"));
        return std::nullopt;
    }
    // The exp for one conversion has a minimum of 1, while the two gem amounts may be 0.
    return SeasonData{
        .Index = row.Int("Index"),
        .Comment = row.Text("Comment"),
        .ExpIconPath = row.Text("ExpIconPath"),
        .BonusBankExpPerConversion = row.IntAtLeast(1, "BonusBankExpPerConversion", 5),
        .BonusBankGemPerConversion = row.IntAtLeast(0, "BonusBankGemPerConversion", 10),
        .BonusBankMaxGem = row.IntAtLeast(0, "BonusBankMaxGem", 500),
        .WindowPrefab = row.Text("WindowPrefab"),
        .CoreColor = *color,
    };
}

// One row carries two rewards, read from the column groups FreeReward and PaidReward. Rows with a
// season below 1 are left out without a message of their own.
std::optional<SeasonRewardData> ReadSeasonReward(const TableRow& row) {
    const int season = row.Int("SeasonIndex");
    if (season < 1) return std::nullopt;
    const GameItem free = row.Reward("FreeReward");
    const GameItem paid = row.Reward("PaidReward");
    return SeasonRewardData{
        .SeasonIndex = season,
        .Level = row.IntAtLeast(1, "Level"),
        .RequireExp = row.IntAtLeast(0, "RequireExp"),
        .FreeRewardType = free.Type,
        .FreeRewardAmount = free.Amount,
        .FreeRewardIndex = free.Index,
        .PaidRewardType = paid.Type,
        .PaidRewardAmount = paid.Amount,
        .PaidRewardIndex = paid.Index,
    };
}

std::optional<TownRankPeriodData> ReadRankPeriod(const TableRow& row) {
    // The id is read before the dates so that the date warning can say which season it concerns.
    const std::string seasonId = row.Text("SeasonId");
    if (seasonId.empty()) {
        Log::Warning("[DataLoader] TownRankPeriod SeasonId 누락 in data_town_rank_period.csv");
        return std::nullopt;
    }
    const auto start = Cells::TryParsePacificToUtc(row.Text("StartDate"));
    const auto scoreClose = Cells::TryParsePacificToUtc(row.Text("ScoreCloseDate"));
    const auto end = Cells::TryParsePacificToUtc(row.Text("EndDate"));
    // All three dates are parsed before the test, so a row gives one warning however many of them
    // are bad. The message names the season but not the cell.
    if (!start || !scoreClose || !end) {
        Log::Warning("[DataLoader] TownRankPeriod 날짜 파싱 실패 (SeasonId {})", seasonId);
        return std::nullopt;
    }
    return TownRankPeriodData{
        .Index = row.Int("Index"),
        .SeasonId = seasonId,
        .StartUtc = *start,
        .ScoreCloseUtc = *scoreClose,
        .EndUtc = *end,
    };
}

// Missing and unknown bands both end as Default, but only an unknown one is logged, together with
// the names that would be accepted. The row is kept either way.
ProfileCosmeticBand ReadBand(const TableRow& row, std::string_view file) {
    const std::string text = row.Text("SourceBand", "Default");
    if (const auto band = Cells::ParseEnum<ProfileCosmeticBand>(text)) return *band;
    Log::Error("[DataLoader] Invalid SourceBand '{}' in {}. Expected one of: {}.", text, file,
               Cells::MemberNames<ProfileCosmeticBand>());
    return ProfileCosmeticBand::Default;
}

// Shared by frames and nickname themes, which have the same columns. `what` names the whole table
// for Keyed, and `kind` names a single entry in the warning below.
KeyedTable<ProfileCosmeticData> LoadCosmetics(const TableFile& file, std::string_view what, std::string_view kind) {
    const auto parse = [&](const TableRow& row) -> std::optional<ProfileCosmeticData> {
        // The prefab is the one cell a cosmetic cannot do without; an empty SpritePath is stored
        // as it is.
        if (row.Text("PrefabPath").empty()) {
            Log::Warning("[DataLoader] {} PrefabPath is missing in {}", kind, file.FileName());
            return std::nullopt;
        }
        return ProfileCosmeticData{
            .Index = row.Int("Index"),
            .SourceBand = ReadBand(row, file.FileName()),
            .PrefabPath = row.Text("PrefabPath"),
            .SpritePath = row.Text("SpritePath"),
        };
    };
    return file.Keyed(what, &ProfileCosmeticData::Index, parse, 0);
}

}  // namespace

KeyedTable<SeasonData> LoadSeasons(const TableSource& source) {
    return TableFile(source, "data_season").Keyed("seasons", &SeasonData::Index, ReadSeason);
}

KeyedTable<SeasonPeriodData> LoadSeasonPeriods(const TableSource& source) {
    const TableFile file(source, "data_season_period");
    const auto parse = [&](const TableRow& row) -> std::optional<SeasonPeriodData> {
        const auto start = row.Date("StartDate", file.FileName());
        // EndDate is tried only when StartDate has parsed, so testing `end` alone is enough before
        // both are dereferenced.
        const auto end = start ? row.Date("EndDate", file.FileName()) : std::nullopt;
        if (!end) return std::nullopt;
        return SeasonPeriodData{
            .Index = row.Int("Index"),
            .SeasonIndex = row.IntAtLeast(0, "SeasonIndex"),
            .StartDateUtc = *start,
            .EndDateUtc = *end,
        };
    };
    return file.Keyed("season periods", &SeasonPeriodData::Index, parse);
}

// Rewards are grouped by season and then ordered by Level, so the file may list the levels in any
// order.
GroupedTable<SeasonRewardData> LoadSeasonRewards(const TableSource& source) {
    const TableFile file(source, "data_season_reward");
    return SortedBy(&SeasonRewardData::Level,
                    file.Grouped("season rewards", &SeasonRewardData::SeasonIndex, "seasons", ReadSeasonReward));
}

KeyedTable<TownRankPeriodData> LoadTownRankPeriods(const TableSource& source) {
    return TableFile(source, "data_town_rank_period")
        .Keyed("town rank periods", &TownRankPeriodData::Index, ReadRankPeriod);
}

std::vector<TownRankRewardTierData> LoadTownRankRewardTiers(const TableSource& source) {
    const TableFile file(source, "data_town_rank_reward");
    std::vector<TownRankRewardTierData> tiers;
    // A missing table and a table without usable rows both give an empty list.
    if (!file.Require()) return tiers;

    for (const TableRow& row : file.Rows()) {
        const int index = row.Int("Index");
        // Rows without a positive index are skipped quietly, before the enum check could log a
        // warning about them.
        if (index < 1) continue;
        const auto bound = Cells::ParseEnumOrWarn<TownRankBoundType>(
            row.Text("BoundType"), "BoundType", fmt::format("{} (Index {})", file.FileName(), index));
        // Without a known bound type BoundValue cannot be interpreted, so the tier is skipped and
        // no default is assumed.
        if (!bound) continue;
        tiers.push_back({
            .Index = index,
            .BoundType = *bound,
            .BoundValue = row.Int("BoundValue"),
            .Rewards = row.RewardSlots(TownRankRewardTierData::MaxRewardCount),
            .IconPath = row.Text("IconPath"),
            .Comment = row.Text("Comment"),
        });
    }
    // Consumers get the tiers in order of Index. Nothing here removes duplicates: two tiers with
    // the same Index both stay, in file order.
    std::ranges::stable_sort(tiers, {}, &TownRankRewardTierData::Index);
    Log::Info("[DataLoader] Loaded {} town rank reward tiers", tiers.size());
    return tiers;
}

std::optional<TownScoreConfigData> LoadTownScoreConfig(const TableSource& source) {
    const auto row = TableFile(source, "data_town_score_config").FirstRow();
    // The defaults below fill single cells of a row that exists. A table without a row gives
    // nullopt, not a config made of defaults, so the caller has to handle that case.
    if (!row) return std::nullopt;
    return TownScoreConfigData{
        .ScorePerOwnedCat = row->Int("ScorePerOwnedCat", 20),
        .ScorePerUnlockedRegion = row->Int("ScorePerUnlockedRegion", 100),
        .ScorePerClearedLevel = row->Int("ScorePerClearedLevel", 1),
        .MaxOwnedCatScore = row->Int("MaxOwnedCatScore", 1000),
    };
}

KeyedTable<ProfileCosmeticData> LoadProfileFrames(const TableSource& source) {
    // The braces build a temporary TableFile that lives until the call returns. This is long
    // enough for the parser in LoadCosmetics, which refers to it only while the table is being
    // built.
    return LoadCosmetics({source, "data_profile_frame"}, "profile frames", "ProfileFrame");
}

KeyedTable<ProfileCosmeticData> LoadProfileNicknameThemes(const TableSource& source) {
    return LoadCosmetics({source, "data_profile_nickname_theme"}, "profile nickname themes", "ProfileNicknameTheme");
}

}  // namespace qm::GameDataLoader
