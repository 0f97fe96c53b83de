/*
 * Turns a session request into a board with its difficulty type and life count, wrapped in a
 * shared session. Create() first settles the level type, then takes one of three paths: an empty
 * grid for cat play, a stored board when the difficulty is below 1, or a generated one. Generation
 * draws a table row and a mask, hands both to the quality gate, and shapes the result. The centre
 * block links the steps: GenerateBoard() bars arrows from the same cells that ApplyShape() later
 * shows or hides.
 */
#include "puzzle/core/sessions/ArrowSessionFactory.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/LevelOverrideCache.h"
#include "data/gamedata/rows/CatCareData.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "puzzle/generator/ArrowLevelQualityGate.h"

namespace qm {
namespace {

// Separates the mask's draw from the board's. Both start from the same session seed, and without
// the salt they would run through the same sequence of random numbers.
constexpr int MaskSeedSalt = 0x1CFAA2DB;

/// Gives the board its outline. The centre shows dots unless a cat is to sit there.
void ApplyShape(ArrowGeneratorResult& board, GridPointSet cells, int level) {
    const bool hidesCenter = LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(level);
    // Read before the loop, because the centre cells added below would make an empty outline look
    // like a real mask.
    board.UsesMaskShape = !cells.empty();
    for (const Vec2Int cell : ArrowSessionFactory::CenterReservePoints({board.GridSizeX, board.GridSizeY})) {
        if (hidesCenter) {
            cells.erase(cell);
        } else {
            cells.insert(cell);
        }
    }
    board.MaskValidPoints = std::move(cells);
}

// Cat play gets a grid with no arrows, no mask and no lives, so nothing here can fail.
ArrowSessionRef CreateCatPlaySession(ArrowSessionParams params) {
    ArrowGeneratorResult board;
    board.GridSizeX = board.GridSizeY = ArrowSessionFactory::ResolveCatPlayActionGridSize(params.CatPlayActionId);
    params.DifficultyIndex = 0;
    return std::make_shared<ArrowGameSession>(std::move(params), DifficultyType::Normal, std::move(board), 0);
}

ArrowGeneratorResult BuildHandMadeBoard(const LevelOverrideData& row) {
    ArrowGeneratorResult board;
    board.Arrows = row.Arrows;
    board.HasCycle = ArrowLevelGenerator::HasCycle(ArrowLevelGenerator::BuildDependencyGraph(row.Arrows));
    const LevelMaskData* maskRow = GameDataContainer::LevelMasksByIndex().Find(row.MaskIndex);
    // A negative index stands for no mask. An index whose row is missing, or whose image does not
    // load, leaves `mask` null and the board a plain rectangle.
    const auto mask = maskRow && row.MaskIndex >= 0 ? BoardMask::Load(maskRow->IconPath) : nullptr;

    // The grid starts at the mask's size and grows to hold every arrow. Cells count from zero,
    // hence the `+ 1`: a cell at (6, 3) needs at least 7 by 4.
    Vec2Int size = mask ? mask->Size : Vec2Int(0);
    for (const ArrowPoints& arrow : row.Arrows) {
        for (const Vec2Int cell : arrow) size = glm::max(size, cell + 1);
        board.ValidPointCount += static_cast<int>(arrow.size());
    }
    board.GridSizeX = size.x;
    board.GridSizeY = size.y;

    if (mask) {
        ApplyShape(board, mask->ValidPoints, row.Level);
    } else if (row.MaskIndex < 0 && row.ReserveCenter &&
               LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(row.Level)) {
        // A mask without valid points excludes the whole grid, which gives a full rectangle from
        // which ApplyShape() then cuts the centre.
        const GridPointSet everyCell = BoardMask{size, {}}.ExcludedPoints();
        ApplyShape(board, everyCell, row.Level);
    }
    return board;
}

ArrowSessionRef TryCreateOverrideSession(ArrowSessionParams params, int level) {
    const LevelOverrideData* row = GameDataContainer::LevelOverridesByLevel().Find(level);
    if (!row || row->Arrows.empty()) {
        if (row) Log::Warning("[ArrowSessionManager] LevelOverrideData has no arrows for level {}.", level);
        Log::Warning("[ArrowSessionManager] LevelOverrideData not found for current level. DifficultyIndex={}",
                     params.DifficultyIndex);
        return nullptr;
    }
    // Any value below 1 leads here, and it is stored as 0 so that the session's own parameters
    // take the same path again.
    params.DifficultyIndex = 0;
    return std::make_shared<ArrowGameSession>(std::move(params), row->DifficultyType, BuildHandMadeBoard(*row),
                                              row->MaxLife);
}

ArrowSessionRef TryCreateGeneratedSession(ArrowSessionParams params, int level) {
    // The row is drawn with the shared generator and not from the session's seed. Fetch it once:
    // the board, difficulty type and life count must all come from the same row.
    const LevelDifficultyData* row = LevelDifficultyPolicy::TryGetLevelDifficultyData(params.DifficultyIndex);
    if (!row) {
        Log::Warning("[ArrowSessionManager] LevelDifficultyData not found for difficulty {}.", params.DifficultyIndex);
        return nullptr;
    }
    const auto mask = ArrowSessionFactory::ResolveMask(params.DifficultyIndex, params.Seed);
    ArrowGeneratorResult board =
        mask ? ArrowSessionFactory::GenerateBoard(*row, *mask, params.Seed) : ArrowGeneratorResult();
    // A missing mask also ends here, since it yields a board without arrows. That is what allows
    // `mask` to be dereferenced below.
    if (board.Arrows.empty()) {
        // Such a board could be neither won nor lost.
        Log::Warning("[ArrowSessionManager] No usable mask for difficulty {}.", params.DifficultyIndex);
        return nullptr;
    }
    ApplyShape(board, mask->ValidPoints, level);
    return std::make_shared<ArrowGameSession>(std::move(params), row->DifficultyType, std::move(board), row->MaxLife);
}

}  // namespace

ArrowSessionRef ArrowSessionFactory::Create(ArrowSessionParams params, int playerLevel) {
    params.LevelTypeIndex = ResolveLevelTypeIndex(params.LevelTypeIndex);
    // Cat play must be told apart first. Its difficulty is 0, which would otherwise send it to the
    // hand-made levels.
    if (params.EntryType == ArrowSessionEntryType::CatPlayAction) return CreateCatPlaySession(std::move(params));
    params.CatPlayActionId = 0;
    if (params.DifficultyIndex < 1) return TryCreateOverrideSession(std::move(params), playerLevel);
    return TryCreateGeneratedSession(std::move(params), playerLevel);
}

ArrowGeneratorResult ArrowSessionFactory::GenerateBoard(const LevelDifficultyData& row, const BoardMask& mask,
                                                        int seed) {
    ArrowGeneratorParams rules = ArrowGeneratorParams::FromLevelDifficultyData(row);
    rules.GridSizeX = std::max(mask.Size.x, 1);
    rules.GridSizeY = std::max(mask.Size.y, 1);
    // Hard boards rank equal candidates by the most new blocking relations, whatever the row says.
    if (row.DifficultyType == DifficultyType::Hard) rules.PreferLowEdgeCandidate = false;
    GridPointSet excluded = mask.ExcludedPoints();
    excluded.merge(CenterReservePoints(mask.Size));
    ArrowCountRange arrows{.Fewest = row.FewestArrows};
    // Zero or less in the row means no upper limit of its own, so the default of the range stands.
    if (row.MostArrows > 0) arrows.Most = row.MostArrows;
    return ArrowLevelQualityGate::GenerateResultWithQualityGate(rules, seed, row.DifficultyType, excluded, arrows)
        .Result;
}

int ArrowSessionFactory::ResolveLevelTypeIndex(int levelTypeIndex) {
    const auto& types = GameDataContainer::LevelTypesByIndex();
    if (types.Contains(levelTypeIndex)) return levelTypeIndex;
    // Zero doubles as "none found yet", which works because only positive indices are considered.
    // Indices 30, 10 and 20 give 10.
    int smallest = 0;
    for (const auto& [index, row] : types) {
        if (index > 0 && (smallest == 0 || index < smallest)) smallest = index;
    }
    return smallest;
}

int ArrowSessionFactory::ResolveCatPlayActionGridSize(int catPlayActionId) {
    const CatPlayActionData* row = GameDataContainer::CatPlayActionsByIndex().Find(catPlayActionId);
    return row ? std::max(row->GridSize, 1) : CatPlayActionDefaultGridSize;
}

std::shared_ptr<const BoardMask> ArrowSessionFactory::ResolveMask(int difficulty, int seed) {
    std::vector<const LevelMaskData*> rows;
    for (const auto& [index, row] : GameDataContainer::LevelMasksByIndex()) {
        if (row.Difficulty == difficulty) rows.push_back(&row);
    }
    if (rows.empty()) return nullptr;
    // Sorted so that the seed's pick depends on the rows alone and not on the order in which the
    // table is walked.
    std::ranges::sort(rows, {}, &LevelMaskData::Index);

    const std::string& path = Random(seed ^ MaskSeedSalt).Pick(rows)->IconPath;
    if (path.empty()) return nullptr;
    auto mask = BoardMask::Load(path);
    if (!mask) Log::Warning("[ArrowSessionManager] Level mask texture not found. path={}", path);
    return mask;
}

GridPointSet ArrowSessionFactory::CenterReservePoints(Vec2Int gridSize) {
    GridPointSet points;
    if (std::min(gridSize.x, gridSize.y) < NatureCenterReserveMinGridSize) return points;
    for (int y = 0; y < NatureCenterReserveSize; ++y) {
        // Side 9 gives cells 3 to 5, the exact middle. Side 10 gives 4 to 6, one cell off towards
        // the high end. Side 4, the smallest allowed, gives 1 to 3 and still fits.
        for (int x = 0; x < NatureCenterReserveSize; ++x) points.insert(gridSize / 2 - 1 + Vec2Int(x, y));
    }
    return points;
}

}  // namespace qm
