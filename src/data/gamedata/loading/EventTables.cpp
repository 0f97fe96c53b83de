/*
 * Builds the typed rows of the live-ops event tables: events, their periods, and the stages,
 * levels and rewards of the dig, fish merge and card show games. Each loader opens a TableFile on
 * the given source and hands it a row parser together with the member that serves as key. A parser
 * that gives back nullopt leaves its row out of the result. Periods take one step more: once they
 * are loaded, the whole schedule is checked for runs of one event that overlap, which is reported
 * but does not change the table. No state is kept between calls.
 */
#include <algorithm>

#include "data/gamedata/events/CardShowData.h"
#include "data/gamedata/events/DungDigData.h"
#include "data/gamedata/events/FishMergeData.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"

namespace qm::GameDataLoader {
namespace {

// Reads one period, or gives nullopt when a date cannot be used. A kept row satisfies
// ShopEndDateUtc >= EndDateUtc, which the schedule check builds on.
std::optional<LiveOpsEventPeriodData> ReadPeriod(const TableRow& row) {
    constexpr std::string_view File = "data_live_ops_event_period.csv";
    const auto start = row.Date("StartDate", File);
    // EndDate is read only after StartDate has parsed, so a filled `end` means that both are
    // filled and one test covers the two.
    const auto end = start ? row.Date("EndDate", File) : std::nullopt;
    if (!end) return std::nullopt;

    const int index = row.Int("Index");
    const std::string shopEndText = row.Text("ShopEndDate");
    // An empty cell is valid and closes the shop together with the event. A filled cell that does
    // not parse gets no such fallback: it leaves shopEnd empty and the row is dropped below.
    const auto shopEnd = shopEndText.empty() ? end : Cells::TryParsePacificToUtc(shopEndText);
    // Equal times pass. With an EndDate of 10:00, a shop end of 10:00 is kept and one of 09:59
    // drops the row.
    if (!shopEnd || *shopEnd < *end) {
        Log::Error(
            "[DataLoader] Invalid ShopEndDate '{}' in {} (Index={}, EndDate='{}'). 상점 마감은 본편 종료 이후여야 "
            "한다.",
            shopEndText, File, index, row.Text("EndDate"));
        return std::nullopt;
    }
    return LiveOpsEventPeriodData{
        .Index = index,
        .LiveOpsEventIndex = row.IntAtLeast(0, "LiveOpsEventIndex"),
        .Slot = row.IntAtLeast(1, "Slot", 1),
        .StartDateUtc = *start,
        .EndDateUtc = *end,
        .ShopEndDateUtc = *shopEnd,
    };
}

}  // namespace

KeyedTable<LiveOpsEventData> LoadLiveOpsEvents(const TableSource& source) {
    const TableFile file(source, "LiveOpsData/data_live_ops_event");
    return file.Keyed("live ops events", &LiveOpsEventData::Index, [](const TableRow& row) {
        return LiveOpsEventData{
            .Index = row.Int("Index"),
            .Comment = row.Text("Comment"),
            .NameKey = row.Text("NameKey"),
            .IconPath = row.Text("IconPath"),
            .TokenIconPath = row.Text("TokenIconPath"),
            .SeasonTokenIconPath = row.Text("SeasonTokenIconPath"),
            .CarryoverIconPath = row.Text("CarryoverIconPath"),
            .WindowPrefab = row.Text("WindowPrefab"),
            .LevelClearTokenAmount = row.IntAtLeast(0, "LevelClearTokenAmount"),
            .LevelClearTokenAdBoostedAmount = row.IntAtLeast(0, "LevelClearTokenAdBoostedAmount"),
            .TokenSpriteAssetName = row.Text("TokenSpriteAssetName"),
        };
    });
}

// The result of the schedule check is not used here, so overlapping periods are logged and still
// returned. Callers cannot take a schedule without overlaps for granted.
KeyedTable<LiveOpsEventPeriodData> LoadLiveOpsEventPeriods(const TableSource& source) {
    const TableFile file(source, "LiveOpsData/data_live_ops_event_period");
    auto periods = file.Keyed("live ops event periods", &LiveOpsEventPeriodData::Index, ReadPeriod);
    ValidateLiveOpsEventPeriodSchedule(periods);
    return periods;
}

// Periods are compared only within one LiveOpsEventIndex; different events may run at the same
// time. Slot plays no part in the comparison.
bool ValidateLiveOpsEventPeriodSchedule(const KeyedTable<LiveOpsEventPeriodData>& periods) {
    // The groups hold copies, so the sort below does not reorder the caller's table.
    GroupedTable<LiveOpsEventPeriodData> runsByEvent;
    for (const auto& [index, period] : periods) runsByEvent[period.LiveOpsEventIndex].push_back(period);

    bool isSound = true;
    for (auto& [event, runs] : runsByEvent) {
        // Sorting by start puts each run next to the one before it in time, whatever the order of
        // the rows. Runs with equal starts keep the order in which they were grouped.
        std::ranges::stable_sort(runs, {}, &LiveOpsEventPeriodData::StartDateUtc);
        // Counting from 1 gives each run a predecessor; an event with a single period skips the
        // loop and counts as sound.
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const LiveOpsEventPeriodData& earlier = runs[i - 1];
            const LiveOpsEventPeriodData& next = runs[i];
            // Starting at the very moment the earlier shop closes is allowed. If that shop closes
            // on day 10, a start on day 10 passes and one on day 9 is reported. Comparing with the
            // shop end also covers the event itself, which ends no later.
            if (next.StartDateUtc >= earlier.ShopEndDateUtc) continue;
            Log::Error(
                "[DataLoader] LiveOpsEventIndex={} 편성 겹침: Period {} StartDate"
                "({})가 Period {} ShopEndDate({})보다 이르다."
                " 다음 회차 진입이 이월 상점의 잔여 시즌 재화를 리셋한다.",
                event, next.Index, next.StartDateUtc.ToRoundTrip(), earlier.Index,
                earlier.ShopEndDateUtc.ToRoundTrip());
            isSound = false;
        }
    }
    return isSound;
}

KeyedTable<DungDigStageData> LoadDungDigStages(const TableSource& source) {
    const TableFile file(source, "LiveOpsData/data_dung_dig_stage");
    return file.Keyed("dung dig stages", &DungDigStageData::Stage, [](const TableRow& row) {
        const GameItem reward = row.Reward();
        // PoopIndices is stored as the text of the cell, so the form of the list is not checked
        // while loading.
        return DungDigStageData{
            .Stage = row.IntAtLeast(1, "Stage"),
            .GridWidth = row.IntAtLeast(1, "GridWidth"),
            .GridHeight = row.IntAtLeast(1, "GridHeight"),
            .RewardType = reward.Type,
            .RewardIndex = reward.Index,
            .RewardAmount = reward.Amount,
            .PoopIndicesRaw = row.Text("PoopIndices"),
        };
    });
}

KeyedTable<DungDigPoopData> LoadDungDigPoops(const TableSource& source) {
    const TableFile file(source, "LiveOpsData/data_dung_dig_poop");
    return file.Keyed("dung dig poops", &DungDigPoopData::Index, [](const TableRow& row) {
        return DungDigPoopData{
            .Index = row.Int("Index"),
            .Width = row.IntAtLeast(1, "Width"),
            .Height = row.IntAtLeast(1, "Height"),
            .ColorName = row.Text("ColorName"),
            .SpritePath = row.Text("SpritePath"),
        };
    });
}

KeyedTable<FishMergeLevelData> LoadFishMergeLevels(const TableSource& source) {
    const TableFile file(source, "LiveOpsData/data_fish_merge_level");
    return file.Keyed("fish merge levels", &FishMergeLevelData::Level, [](const TableRow& row) {
        const GameItem reward = row.Reward();
        return FishMergeLevelData{
            .Level = row.IntAtLeast(1, "Level"),
            .RewardType = reward.Type,
            .RewardIndex = reward.Index,
            .RewardAmount = reward.Amount,
            .SpritePath = row.Text("SpritePath"),
        };
    });
}

KeyedTable<CardShowStageData> LoadCardShowStages(const TableSource& source) {
    const TableFile file(source, "LiveOpsData/data_liveops_cardshow_stage");
    return file.Keyed("card show stages", &CardShowStageData::Stage, [](const TableRow& row) {
        const int cards = row.IntAtLeast(1, "CardCount");
        // The minimum of 1 on CardCount matters here, since std::clamp needs a lower bound that is
        // not above the upper one. With 9 cards, a BoardTargetCount of 12 becomes 9 and one of 0
        // becomes 1. The result is then the minimum for StageTargetCount, so the three cells must
        // be read in this order.
        const int boardTargets = std::clamp(row.Int("BoardTargetCount"), 1, cards);
        return CardShowStageData{
            .Stage = row.IntAtLeast(1, "Stage"),
            .CardCount = cards,
            .BoardTargetCount = boardTargets,
            .StageTargetCount = row.IntAtLeast(boardTargets, "StageTargetCount"),
        };
    });
}

GroupedTable<CardShowStageRewardData> LoadCardShowStageRewards(const TableSource& source) {
    const auto parse = [](const TableRow& row) -> std::optional<CardShowStageRewardData> {
        const int stage = row.Int("Stage");
        // A row without a usable stage is left out here without a message of its own.
        if (stage < 1) return std::nullopt;
        const GameItem reward = row.Reward();
        // The values are given by position, so this line depends on the member order of
        // CardShowStageRewardData.
        return CardShowStageRewardData{stage, reward.Type, reward.Index, reward.Amount};
    };
    return TableFile(source, "LiveOpsData/data_liveops_cardshow_stage_reward")
        .Grouped("card show stage rewards", &CardShowStageRewardData::Stage, "stages", parse);
}

}  // namespace qm::GameDataLoader
