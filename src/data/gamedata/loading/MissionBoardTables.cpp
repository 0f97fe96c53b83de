/*
 * Loads the missions, stages, final reward and bonus of two mission boards that share one table
 * layout. The public loaders at the end only choose a Board and, where rows carry a mission type,
 * the enum to read it with; the shared functions above do the work. Stage rewards and the final
 * reward come from the same file and are told apart by its Kind column, so that file is read once
 * for each of the two loaders.
 */
#include "data/gamedata/events/MissionBoardData.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"

namespace qm::GameDataLoader {
namespace {

/// What sets one board's files and messages apart from the other's.
struct Board {
    std::string_view FileStem;
    std::string_view TypeStem;
    std::string_view Title;

    // For BearFish and the table "stage" this opens "LiveOpsData/data_bear_fish_stage".
    TableFile Open(const TableSource& source, std::string_view table) const {
        return {source, fmt::format("LiveOpsData/data_{}_{}", FileStem, table)};
    }
};

constexpr Board BearFish{"bear_fish", "BearFish", "Bear fish"};
constexpr Board OtterClapParty{"otter_clap_party", "OtterClapParty", "Otter clap party"};

// A name that does not parse is logged and becomes LevelClear, so the row survives with a
// different mission type. Each enum used as Type therefore needs a LevelClear member.
template <class Type>
Type ReadMissionType(const TableRow& row, const Board& board) {
    const std::string text = row.Text("MissionType");
    if (const auto type = Cells::ParseEnum<Type>(text)) return *type;
    Log::Error("[DataLoader] Unknown {}MissionType: '{}'", board.TypeStem, text);
    return Type::LevelClear;
}

template <class Type>
GroupedTable<MissionBoardMissionData<Type>> LoadMissions(const TableSource& source, const Board& board) {
    using Mission = MissionBoardMissionData<Type>;
    const auto parse = [&](const TableRow& row) -> std::optional<Mission> {
        const int stage = row.Int("Stage");
        // Missions with a stage below 1 belong to no group and are left out without a message of
        // their own.
        if (stage < 1) return std::nullopt;
        return Mission{
            .Index = row.Int("Index"),
            .Stage = stage,
            .SlotIndex = row.IntAtLeast(1, "SlotIndex", 1),
            .MissionType = ReadMissionType<Type>(row, board),
            .TargetAmount = row.IntAtLeast(0, "TargetAmount"),
        };
    };
    const std::string what = ToLower(board.Title) + " missions";
    // The groups are formed by stage first and then put in order of Index, so the order of rows in
    // the file does not matter within a stage.
    return SortedBy(&Mission::Index, board.Open(source, "mission").Grouped(what, &Mission::Stage, "stages", parse));
}

// Returns the rows of one kind in file order, or an empty list if the table is missing.
std::vector<MissionBoardStageData> ReadStageRows(const TableFile& file, const Board& board,
                                                 MissionBoardRewardKind kind) {
    std::vector<MissionBoardStageData> stages;
    if (!file.Require()) return stages;

    const std::string kindName = fmt::format("{}StageRewardKind", board.TypeStem);
    for (const TableRow& row : file.Rows()) {
        // The kind is tested before the stage, so a pass for Final rows raises no complaint about
        // Stage rows, and the other way round. An empty Kind cell counts as Stage.
        if (Cells::ParseEventEnumOr(row.Text("Kind", "Stage"), kindName, MissionBoardRewardKind::Stage) != kind)
            continue;
        const int stage = row.Int("Stage");
        // Only Stage rows need a number, because LoadStages uses it as their key.
        if (kind == MissionBoardRewardKind::Stage && stage < 1) {
            Log::Error("[DataLoader] {} Stage row has invalid Stage={}; skipped.", board.Title, stage);
            continue;
        }
        const GameItem reward = row.Reward();
        // The max matters for Final rows alone, as Stage rows are at least 1 by now. A Final row
        // with Stage -1 is stored with 0.
        stages.push_back({kind, std::max(stage, 0), reward.Type, reward.Index, reward.Amount});
    }
    return stages;
}

KeyedTable<MissionBoardStageData> LoadStages(const TableSource& source, const Board& board) {
    KeyedTable<MissionBoardStageData> stages;
    for (const auto& stage : ReadStageRows(board.Open(source, "stage"), board, MissionBoardRewardKind::Stage)) {
        stages.Set(stage.Stage, stage);
    }
    return stages;
}

std::optional<MissionBoardStageData> LoadFinalReward(const TableSource& source, const Board& board) {
    const TableFile file = board.Open(source, "stage");
    const auto rows = ReadStageRows(file, board, MissionBoardRewardKind::Final);
    // A missing file ends up here as well, since ReadStageRows then returns no rows.
    if (rows.empty()) {
        Log::Error("[DataLoader] Final reward row (Kind=Final) missing in {}", file.FileName());
        return std::nullopt;
    }
    if (rows.size() > 1) {
        Log::Error("[DataLoader] Multiple Final reward rows in {} ({}). Using first.", file.FileName(), rows.size());
    }
    // The check for an empty list above is what makes front() valid; among several Final rows the
    // first in the file wins.
    return rows.front();
}

// Uses the first row of the bonus table. Further rows are reported but do not stop the load, while
// a table without a row gives nullopt.
template <class Type>
std::optional<MissionBoardBonusData<Type>> LoadBonus(const TableSource& source, const Board& board) {
    const TableFile file = board.Open(source, "bonus");
    const auto row = file.FirstRow();
    if (!row) return std::nullopt;
    if (const std::size_t count = file.Rows().size(); count > 1) {
        Log::Error("[DataLoader] {} must have exactly 1 row ({} found). Using first.", file.FileName(), count);
    }

    const GameItem reward = row->Reward("Reward", "Gem");
    const MissionBoardBonusData<Type> bonus{
        .UnlockStage = row->IntAtLeast(1, "UnlockStage"),
        .MissionType = ReadMissionType<Type>(*row, board),
        .TargetAmount = row->IntAtLeast(1, "TargetAmount"),
        .ClaimLimitPerCycle = row->IntAtLeast(1, "ClaimLimitPerCycle"),
        .RewardType = reward.Type,
        .RewardIndex = reward.Index,
        .RewardAmount = reward.Amount,
    };
    Log::Info("[DataLoader] Loaded {} bonus (unlock stage {}, {} per claim, {} claims/cycle)", ToLower(board.Title),
              bonus.UnlockStage, bonus.TargetAmount, bonus.ClaimLimitPerCycle);
    return bonus;
}

}  // namespace

// The enum and the Board must name the same event: the enum decides which mission names parse, the
// Board which file is opened and what the messages say.
GroupedTable<BearFishMissionData> LoadBearFishMissions(const TableSource& source) {
    return LoadMissions<BearFishMissionType>(source, BearFish);
}

KeyedTable<BearFishStageData> LoadBearFishStages(const TableSource& source) {
    // Stage rows hold no mission type, so both boards share one row type and no enum is passed.
    return LoadStages(source, BearFish);
}

std::optional<BearFishStageData> LoadBearFishFinalReward(const TableSource& source) {
    return LoadFinalReward(source, BearFish);
}

std::optional<BearFishBonusData> LoadBearFishBonus(const TableSource& source) {
    return LoadBonus<BearFishMissionType>(source, BearFish);
}

GroupedTable<OtterClapPartyMissionData> LoadOtterClapPartyMissions(const TableSource& source) {
    return LoadMissions<OtterClapPartyMissionType>(source, OtterClapParty);
}

KeyedTable<OtterClapPartyStageData> LoadOtterClapPartyStages(const TableSource& source) {
    return LoadStages(source, OtterClapParty);
}

std::optional<OtterClapPartyStageData> LoadOtterClapPartyFinalReward(const TableSource& source) {
    return LoadFinalReward(source, OtterClapParty);
}

std::optional<OtterClapPartyBonusData> LoadOtterClapPartyBonus(const TableSource& source) {
    return LoadBonus<OtterClapPartyMissionType>(source, OtterClapParty);
}

}  // namespace qm::GameDataLoader
