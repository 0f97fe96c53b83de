/*
 * Lays out a fishing rod level: a paw to the left of the board, a target to the right on the same
 * row, and blocker arrows between and around them. Ordinary generated levels supply a pool of
 * candidate arrows, from which Selection greedily picks the best-scoring one that fits, again and
 * again. A template of slots near the centre is tried first, and if too few can be filled, the
 * choice starts afresh by score alone. The seed drives both the pool and the template, and ties
 * are settled by fixed rules, with no other source of chance in this code.
 */
#include "puzzle/catplay/FishingRodLevelGenerator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "data/gamedata/GameDataContainer.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "puzzle/generator/ArrowGeometry.h"
#include "puzzle/generator/ArrowLevelGenerator.h"

namespace qm {
namespace {

constexpr int BlockerDifficulty = 2;
constexpr uint32_t SeedStride = 7919;
constexpr float ScoreTolerance = 0.0001f;
constexpr int MinFilledSlots = 4;

struct BlockerCandidate {
    int Length() const { return static_cast<int>(Points.size()); }

    ArrowPoints Points;
    /// Its cells as text, which settles ties.
    std::string Signature;
};
using CandidatePool = std::vector<BlockerCandidate>;

/// A place near the centre that a good board has an arrow at.
struct TemplateSlot {
    // In cells from the centre. An arrow fills the slot when its nearest cell is at most one step
    // from this spot.
    Vec2Int AnchorOffset;
    int MinLength;
    bool RequireMainLaneCoverage = false;
};

struct TemplateProfile {
    bool PreferClockwise;
    std::array<TemplateSlot, 5> Slots;
};

constexpr TemplateProfile TemplateProfiles[] = {
    {true, {{{{2, 0}, 4, true}, {{1, 1}, 3}, {{1, -1}, 3}, {{-1, 2}, 4}, {{-1, -2}, 4}}}},
    {false, {{{{2, 0}, 4, true}, {{2, 1}, 3}, {{2, -1}, 3}, {{0, 2}, 4}, {{0, -2}, 4}}}},
};

// Two cells just outside the left edge, on the centre row, so no blocker on the board can overlap
// them.
ArrowPoints PawCells(Vec2Int center) {
    return {{-1, center.y}, {-2, center.y}};
}

// The pool.

const LevelDifficultyData* FindDifficultyRow() {
    if (const auto* row = LevelDifficultyPolicy::TryGetLevelDifficultyData(BlockerDifficulty)) return row;
    for (const auto& [index, row] : GameDataContainer::LevelDifficultiesByIndex()) {
        if (index >= 1) return &row;
    }
    return nullptr;
}

ArrowGeneratorParams BuildGeneratorParams(Vec2Int size) {
    ArrowGeneratorParams params{
        .MinArrowLength = 6, .MaxArrowLength = 18, .AllowTurn = true, .TurnChance = 0.5f, .MaxTurns = 6};
    // A row replaces the whole set, so the values above count only when there is none, and the
    // grid's size and the other fixed settings have to be assigned afterwards.
    if (const auto* row = FindDifficultyRow()) params = ArrowGeneratorParams::FromLevelDifficultyData(*row);
    params.GridSizeX = size.x;
    params.GridSizeY = size.y;
    params.PixelToGridRatio = 2;
    params.ReserveCenterHeadRestriction = false;
    params.PreferMinArrowLength = 0;
    return params;
}

/// Not if it points at the paw's side and touches the paw's row.
bool IsCandidateAllowed(const ArrowPoints& arrow, int mainRow) {
    const bool pointsLeft = ArrowGeometry::LaunchDirection(arrow) == Vec2Int(-1, 0);
    return arrow.size() >= 2 && !(pointsLeft && std::ranges::count(arrow, mainRow, &Vec2Int::y) > 0);
}

CandidatePool BuildCandidatePool(const CatPlayGrid& grid, int seed, int blockerCount) {
    const ArrowGeneratorParams params = BuildGeneratorParams(grid.Size);
    // Both bounds grow with the number wanted: 10 blockers give 40 attempts and at most 80
    // candidates, 1 gives 8 and 40, and 20 is held to 48 and 120.
    const int attempts = Clamp(4 * blockerCount, 8, 48);
    const int limit = Clamp(8 * blockerCount, 40, 120);
    CandidatePool pool;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Unsigned arithmetic wraps round where a large seed would overflow an int. Seed 5 gives
        // 5, 7924, 15843 and so on.
        const auto attemptSeed = static_cast<int>(static_cast<uint32_t>(seed) + SeedStride * attempt);
        for (ArrowPoints& arrow : ArrowLevelGenerator::Generate(params, attemptSeed).Arrows) {
            if (!IsCandidateAllowed(arrow, grid.CenterCell().y)) continue;
            // Different attempts can yield the same arrow. Arrows that merely overlap may both
            // stay, since Selection sorts that out.
            if (std::ranges::count(pool, arrow, &BlockerCandidate::Points) > 0) continue;
            std::string signature;
            for (const Vec2Int cell : arrow) signature += fmt::format("{},{};", cell.x, cell.y);
            pool.push_back({std::move(arrow), std::move(signature)});
            if (std::ssize(pool) == limit) return pool;
        }
    }
    return pool;
}

// Scores.

int DistanceTo(const ArrowPoints& arrow, Vec2Int target) {
    int nearest = std::numeric_limits<int>::max();
    for (const Vec2Int cell : arrow)
        nearest = std::min(nearest, std::abs(cell.x - target.x) + std::abs(cell.y - target.y));
    return nearest;
}

/// It crosses the paw's row well beyond the centre.
bool HasMainLaneCoverage(const ArrowPoints& arrow, Vec2Int center) {
    return std::ranges::any_of(arrow, [center](Vec2Int cell) { return cell.y == center.y && cell.x >= center.x + 2; });
}

// Rewards an arrow that launches sideways to the line from the centre to its first cell, as if
// circling it. `turn` is the cross product of the two directions: to the right of the centre and
// launching towards -y it is -1, which is clockwise with y upwards and scores 1.25 + 0.75 = 2 if
// that is preferred. Launching straight out or in gives 0.
float BuildOrbitScore(const ArrowPoints& arrow, Vec2Int center, bool preferClockwise) {
    const Vec2 radius = Normalized(Vec2(arrow[0] - center));
    const Vec2 direction = ArrowGeometry::LaunchDirection(arrow);
    const float turn = radius.x * direction.y - radius.y * direction.x;
    return 1.25f * std::abs(turn) + ((preferClockwise ? turn < 0 : turn > 0) ? 0.75f : 0);
}

// At most 2 for the orbit, 1 for lying within two steps of the centre and 1.5 for crossing the
// paw's row, so 4.5 in all.
float EvaluatePlacement(const ArrowPoints& arrow, Vec2Int center, bool preferClockwise) {
    const bool guardsCenter = DistanceTo(arrow, center) <= 2;
    return BuildOrbitScore(arrow, center, preferClockwise) + (guardsCenter ? 1 : 0) +
           (HasMainLaneCoverage(arrow, center) ? 1.5f : 0);
}

/// The arrows chosen so far. They never overlap, and with the paw they never block each other in a ring.
class Selection {
public:
    Selection(const CandidatePool& pool, Vec2Int center, int limit, bool preferClockwise)
        : _pool(pool), _center(center), _limit(limit), _preferClockwise(preferClockwise) {}

    const std::vector<ArrowPoints>& Blockers() const { return _blockers; }
    bool CoversMainLane() const {
        return std::ranges::any_of(_blockers,
                                   [this](const auto& arrow) { return HasMainLaneCoverage(arrow, _center); });
    }

    bool TryFillSlot(const TemplateSlot& slot) {
        return TryAddBest([&](const BlockerCandidate& candidate) -> std::optional<float> {
            const int distance = DistanceTo(candidate.Points, _center + slot.AnchorOffset);
            if (candidate.Length() < slot.MinLength || distance > 1) return std::nullopt;
            if (slot.RequireMainLaneCoverage && !HasMainLaneCoverage(candidate.Points, _center)) return std::nullopt;
            // Closeness and spare length weigh most. With a minimum of 4, an arrow of 6 cells
            // right on the spot gets 2 * 2.25 + 3 * 0.75 = 6.75, and one of 4 cells a step away
            // gets 3, each before the placement is added.
            return (2 - distance) * 2.25f + (candidate.Length() - slot.MinLength + 1) * 0.75f +
                   EvaluatePlacement(candidate.Points, _center, _preferClockwise);
        });
    }

    bool TryAddByScore(bool requireMainLaneCoverage) {
        return TryAddBest([&](const BlockerCandidate& candidate) -> std::optional<float> {
            if (requireMainLaneCoverage && !HasMainLaneCoverage(candidate.Points, _center)) return std::nullopt;
            // Length counts from the fourth cell on: 7 cells bring 3 points, 3 or fewer none.
            return std::max(candidate.Length() - 3, 0) * 0.75f +
                   EvaluatePlacement(candidate.Points, _center, _preferClockwise);
        });
    }

    // Ends because each success adds an arrow, and TryAddBest fails at the limit or when nothing
    // more fits.
    void FillRemainingByScore() {
        while (TryAddByScore(false)) continue;
    }

private:
    // Scores within the tolerance count as equal, so that rounding noise does not decide. The
    // longer arrow then wins, and after that the signature that sorts first.
    struct Scored {
        bool Beats(const Scored& other) const {
            if (std::abs(Score - other.Score) > ScoreTolerance) return Score > other.Score;
            if (Candidate->Length() != other.Candidate->Length())
                return Candidate->Length() > other.Candidate->Length();
            return Candidate->Signature < other.Candidate->Signature;
        }

        // Points into the pool, which must therefore outlive the selection and stay unchanged.
        const BlockerCandidate* Candidate;
        float Score;
    };

    /// `evaluate` gives none for a candidate that will not do.
    bool TryAddBest(const auto& evaluate) {
        if (std::ssize(_blockers) >= _limit) return false;
        std::optional<Scored> best;
        for (const BlockerCandidate& candidate : _pool) {
            const std::optional<float> score = evaluate(candidate);
            if (!score) continue;
            const Scored scored{&candidate, *score};
            // The cycle test builds a whole dependency graph, so it comes last and runs only for a
            // candidate that would take the lead.
            if ((!best || scored.Beats(*best)) && CanSelectCandidate(candidate.Points)) best = scored;
        }
        if (!best) return false;
        _blockers.push_back(best->Candidate->Points);
        _occupied.insert(_blockers.back().begin(), _blockers.back().end());
        return true;
    }

    // The paw is added to the trial board because a ring of arrows that block each other may run
    // through it, and no arrow of such a ring could ever leave first.
    bool CanSelectCandidate(const ArrowPoints& arrow) const {
        if (std::ranges::any_of(arrow, [this](Vec2Int cell) { return _occupied.contains(cell); })) return false;
        std::vector<ArrowPoints> board = _blockers;
        board.insert(board.end(), {arrow, PawCells(_center)});
        return !ArrowLevelGenerator::HasCycle(ArrowLevelGenerator::BuildDependencyGraph(board));
    }

    const CandidatePool& _pool;
    Vec2Int _center;
    int _limit;
    bool _preferClockwise;
    std::vector<ArrowPoints> _blockers;
    GridPointSet _occupied;
};

std::vector<ArrowPoints> BuildFallbackBlockers(const CandidatePool& pool, int count, Vec2Int center) {
    Selection selection(pool, center, count, true);
    // Tries to secure an arrow across the paw's row before the rest take the room. If the pool has
    // none, the board is filled all the same.
    selection.TryAddByScore(true);
    selection.FillRemainingByScore();
    return selection.Blockers();
}

std::vector<ArrowPoints> BuildTemplateHybridBlockers(const CandidatePool& pool, int count, int seed, Vec2Int center) {
    // The cast keeps the index in range for negative seeds: -1 becomes 4294967295 and picks
    // profile 1.
    const TemplateProfile& profile = TemplateProfiles[static_cast<uint32_t>(seed) % std::size(TemplateProfiles)];
    Selection selection(pool, center, count, profile.PreferClockwise);
    int filledSlots = 0;
    for (const TemplateSlot& slot : profile.Slots) filledSlots += selection.TryFillSlot(slot);
    // Slots also stop filling at the limit, so a count below 4 always ends in the fallback.
    if (filledSlots >= MinFilledSlots) {
        selection.FillRemainingByScore();
        // The slot that demands the paw's row may be the one left empty, so the finished board is
        // checked for it again.
        if (selection.CoversMainLane()) return selection.Blockers();
    }
    return BuildFallbackBlockers(pool, count, center);
}

}  // namespace

FishingRodLevelData FishingRodLevelGenerator::Generate(const CatPlayGrid& grid, int blockerCount, int seed) {
    const Vec2Int center = grid.CenterCell();
    FishingRodLevelData level;
    level.MainArrowPoints = grid.ToWorld(PawCells(center));
    // Two columns past the last one: on a board 7 wide, with columns 0 to 6, the target is at
    // column 8.
    level.FishingRodTargetPosition = grid.ToWorld(Vec2Int(grid.Size.x + 1, center.y));

    // An arrow takes at least two cells, and two cells are held back, so a 5 by 5 board allows at
    // most 11 blockers. With none to place, the level is just the paw and its target.
    const int count = std::min(blockerCount, (grid.Size.x * grid.Size.y - 2) / 2);
    if (count <= 0) return level;
    const CandidatePool pool = BuildCandidatePool(grid, seed, count);
    for (const ArrowPoints& blocker : BuildTemplateHybridBlockers(pool, count, seed, center))
        level.BlockerArrowPoints.push_back(grid.ToWorld(blocker));
    return level;
}

}  // namespace qm
