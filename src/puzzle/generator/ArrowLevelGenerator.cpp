/*
 * Fills a grid with arrows from a seed, such that they can be cleared one by one. Each pass grows
 * one trial path from every boundary cell, ranks them, and places the best one that the
 * incremental graph accepts; the boundary is then collected again. Afterwards tails grow into
 * leftover cells, and arrows pointing straight at another's tail are joined to it. Trial paths
 * borrow cells from the shared set of free ones and must give them back before anything else reads
 * it. The order of the random draws decides the board, so an added or moved draw changes what a
 * seed gives.
 */
#include "puzzle/generator/ArrowLevelGenerator.h"

#include <algorithm>
#include <tuple>

#include "core/Random.h"
#include "puzzle/generator/ArrowGeometry.h"
#include "puzzle/generator/IncrementalGraph.h"

namespace qm {
namespace {

using namespace ArrowGeometry;
using Path = std::span<const Vec2Int>;

// Bounds a pass: 50 free cells at its start allow 200 tries.
constexpr int TriesPerCell = 4;

/// The cells that no arrow holds yet. A rim of taken cells round the board saves every bounds check.
class RemainingCells {
public:
    RemainingCells(Vec2Int size, const GridPointSet& excluded)
        : _stride(size.x + 2), _isFree(static_cast<size_t>(_stride) * (size.y + 2)) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (!excluded.contains({x, y})) _list.emplace_back(x, y);
            }
        }
        // All cells start as taken, so the rim and the excluded ones simply stay so.
        for (const Vec2Int cell : _list) Give(cell);
    }

    bool Has(Vec2Int cell) const { return _isFree[IndexOf(cell)]; }
    void Take(Vec2Int cell) { _isFree[IndexOf(cell)] = false; }
    void Give(Vec2Int cell) { _isFree[IndexOf(cell)] = true; }
    /// By row from the bottom, then from the left.
    const std::vector<Vec2Int>& List() {
        // A cell dropped here never returns to the list, even if it is given back. So do not call
        // this while a trial path holds cells.
        std::erase_if(_list, [this](Vec2Int cell) { return !Has(cell); });
        return _list;
    }

private:
    // Shifted by one for the rim: cell (-1, -1) has index 0. Only cells up to one step outside the
    // board may be asked for.
    size_t IndexOf(Vec2Int cell) const { return static_cast<size_t>(cell.y + 1) * _stride + (cell.x + 1); }

    int _stride;
    std::vector<uint8_t> _isFree;
    std::vector<Vec2Int> _list;
};

/// Where a head could go: a free cell that faces one that is not.
struct ArrowCandidate {
    Vec2Int Start;
    Vec2Int Outward;
};

/// A path that could be placed, and how it ranks.
struct CandidateArrow {
    // An offset into the builder's `_points` and not a span, because that vector may move while
    // candidates are still being added.
    size_t FirstPoint;
    size_t Length;
    int DirectionHandoffScore;
    int CenterInwardScore;
    int TieBreaker;
    /// Lower is better. It is worked out only when the two scores above leave a choice.
    int EdgeRank = 0;

    // Compared as a pair: the inward score counts only where the handoff scores are equal.
    auto Standing() const { return std::pair(DirectionHandoffScore, CenterInwardScore); }
};

/// How a path that is being grown is bending.
struct Bends {
    Vec2Int Growth;
    int Count = 0;
    // The path's length when it last turned; 0 before the first turn.
    int LastStep = 0;
};

/// One run of the generator. It fills the board from the outside in, never letting the arrows block each other in a
/// ring.
class BoardBuilder {
public:
    BoardBuilder(const ArrowGeneratorParams& rules, int seed, const GridPointSet& excluded)
        : _rules(rules),
          _size(std::max(1, rules.GridSizeX), std::max(1, rules.GridSizeY)),
          _random(static_cast<uint32_t>(seed)),
          _remaining(_size, excluded),
          _graph(_size) {
        _rules.MinArrowLength = std::max(2, rules.MinArrowLength);
        _rules.MaxArrowLength = std::max(_rules.MinArrowLength, rules.MaxArrowLength);
        _rules.MinTurnSpacing = std::max(1, rules.MinTurnSpacing);
        // On a side shorter than three the centre block would not fit, so the rule is switched
        // off.
        _rules.ReserveCenterHeadRestriction &= _size.x > 2 && _size.y > 2;
    }

    ArrowGeneratorResult Build() {
        // Counted before any arrow is placed, because the list shrinks with each one.
        const int validCount = static_cast<int>(_remaining.List().size());
        // With a minimum of 3, a maximum of 10 and a preference of 6, the first pass places
        // lengths 6 to 10 and the second 3 to 10. A preference of 0 leaves a single pass.
        const int firstMinimum = Clamp(_rules.PreferMinArrowLength, _rules.MinArrowLength, _rules.MaxArrowLength);
        RunGenerationPass(firstMinimum);
        if (firstMinimum > _rules.MinArrowLength) RunGenerationPass(_rules.MinArrowLength);
        ExtendArrowTails();
        // Must come last: it joins and removes arrows without telling `_graph`, whose indices no
        // longer match `_arrows` afterwards.
        MergeHeadToAdjacentTailArrows();

        // Built afresh from the final arrows, since the joins went past the incremental graph.
        const bool hasCycle = ArrowLevelGenerator::HasCycle(ArrowLevelGenerator::BuildDependencyGraph(_arrows));
        return {_size.x, _size.y, std::move(_arrows), validCount, hasCycle};
    }

private:
    void RunGenerationPass(int minLength) {
        CollectBoundaryCandidates();
        bool isKnownPossible = false;
        for (size_t budget = TriesPerCell * _remaining.List().size(); budget > 0; --budget) {
            const Path chosen = SelectCandidate(minLength);
            // The boundary was filtered by its outward direction, but a path may turn right after
            // its head and so launch another way. Hence the second check.
            if (!chosen.empty() && !IsCenterHeadRestricted(chosen[0], LaunchDirection(chosen))) {
                Place(chosen);
                // After a placement the first miss triggers the exhaustive search again. If that
                // finds a possible arrow, further misses just use up the budget without repeating
                // it.
                isKnownPossible = false;
            } else if (!std::exchange(isKnownPossible, true) && !CanPlaceAnything(minLength)) {
                return;
            }
        }
    }

    void Place(Path arrow) {
        for (const Vec2Int cell : arrow) _remaining.Take(cell);
        _graph.CommitArrow(arrow);
        _arrows.emplace_back(arrow.begin(), arrow.end());
        CollectBoundaryCandidates();
    }

    void CollectBoundaryCandidates() {
        _boundary.clear();
        for (const Vec2Int cell : _remaining.List()) {
            for (const Vec2Int outward : Directions) {
                // Rim, excluded and taken cells all count as not free, so heads can face an edge,
                // a hole or another arrow. One cell may be listed once for each such side.
                if (_remaining.Has(cell + outward) || IsCenterHeadRestricted(cell, outward)) continue;
                _boundary.push_back({cell, outward});
            }
        }
    }

    bool IsCenterHeadRestricted(Vec2Int head, Vec2Int launch) const {
        if (!_rules.ReserveCenterHeadRestriction) return false;
        // On a 9 by 9 board the centre is (4, 4). A head at (1, 5) launching right is 1 off the
        // line and 3 away, so it is refused; at (1, 6) it is 2 off and passes. A head inside the
        // block has at most 1 to go and passes too.
        const Vec2Int toCenter = _size / 2 - head;
        const int across = launch.x != 0 ? toCenter.y : toCenter.x;
        return std::abs(across) <= 1 && Dot(toCenter, launch) > 1;
    }

    /// Grows a path from every boundary cell and gives the best that keeps the board clearable; empty when none does.
    Path SelectCandidate(int minLength) {
        BuildCandidateArrows(minLength);
        // Goes through groups of equal standing, best first. Counting edges and testing for rings
        // is done only for the groups actually reached.
        for (auto first = _candidates.begin(); first != _candidates.end();) {
            const auto best =
                std::ranges::max_element(first, _candidates.end(), {}, &CandidateArrow::Standing)->Standing();
            const auto last = std::partition(first, _candidates.end(), [&](auto& c) { return c.Standing() == best; });
            const std::span equals(first, last);
            for (CandidateArrow& candidate : equals) {
                // Negated when many blocking relations are wanted, so that the sort below can
                // always run upwards.
                candidate.EdgeRank =
                    _graph.CountNewEdges(PointsOf(candidate)) * (_rules.PreferLowEdgeCandidate ? 1 : -1);
            }
            // FirstPoint differs for every candidate, so the order is fully settled and does not
            // depend on how the partition shuffled them.
            std::ranges::sort(equals, {}, [](auto& c) { return std::tuple(c.EdgeRank, c.TieBreaker, c.FirstPoint); });
            for (const CandidateArrow& candidate : equals) {
                if (_graph.TestCandidate(PointsOf(candidate))) return PointsOf(candidate);
            }
            first = last;
        }
        return {};
    }

    void BuildCandidateArrows(int minLength) {
        _candidates.clear();
        _points.clear();
        const Vec2Int previousLaunch = _arrows.empty() ? Vec2Int(0) : LaunchDirection(_arrows.back());
        for (const ArrowCandidate& start : _boundary) {
            // The upper end is exclusive, hence the added 1, which saturates so that a huge
            // maximum cannot overflow. A start that fails is skipped for this round only.
            if (!TryBuildArrow(start, _random.Range(minLength, SaturatingAdd(_rules.MaxArrowLength, 1)))) continue;
            _candidates.push_back({_points.size(), _path.size(), DirectionHandoffScore(start.Start, previousLaunch),
                                   CenterInwardScore(start.Start, LaunchDirection(_path), _size), _random.Next()});
            _points.insert(_points.end(), _path.begin(), _path.end());
        }
    }

    Path PointsOf(const CandidateArrow& candidate) const {
        return Path(_points).subspan(candidate.FirstPoint, candidate.Length);
    }

    /// Favours a head on a side that the last arrow did not fly towards, so that the eye has to travel.
    int DirectionHandoffScore(Vec2Int head, Vec2Int previousLaunch) const {
        const Vec2Int side = CenterRelativeSide(head, _size);
        if (side == Vec2Int(0) || previousLaunch == Vec2Int(0)) return 0;
        const int agreement = Dot(side, previousLaunch);
        // After a launch to the right, a head on the upper or lower side scores 2, on the left 1
        // and on the right -2.
        return agreement > 0 ? -2 : agreement == 0 ? 2 : 1;
    }

    int AllowedTurns(int length) const {
        // Length 6 with a spacing of 2 allows 2 turns, length 5 only 1, and length 2 none;
        // MaxTurns caps the result.
        return _rules.AllowTurn ? std::min(_rules.MaxTurns, (length - 2) / _rules.MinTurnSpacing) : 0;
    }

    bool MayTurn(const Bends& bends, int allowedTurns) const {
        return bends.Count < allowedTurns && std::ssize(_path) - bends.LastStep >= _rules.MinTurnSpacing;
    }

    void Push(Vec2Int cell) {
        // Taking the cell at once keeps a growing path from crossing itself.
        _remaining.Take(cell);
        _path.push_back(cell);
    }

    /// Leaves the path in `_path`.
    bool TryBuildArrow(const ArrowCandidate& start, int length) {
        const int allowedTurns = AllowedTurns(length);
        // The path is built from the head backwards, so it grows away from the side it faces.
        Bends bends{-start.Outward};
        _path.clear();
        Push(start.Start);
        while (std::ssize(_path) < length) {
            const bool mayTurn = MayTurn(bends, allowedTurns);
            const bool hasTurned = mayTurn && _rules.TurnChance > _random.NextDouble() && TryTurn(bends);
            // A path that did not turn by chance turns only when the way ahead is blocked. After a
            // successful turn the next cell is known to be free.
            if (!hasTurned && !_remaining.Has(_path.back() + bends.Growth) && !(mayTurn && TryTurn(bends))) break;
            Push(_path.back() + bends.Growth);
        }
        // Returned whether or not the path succeeded; it is only a trial until Place() takes the
        // cells for good.
        for (const Vec2Int cell : _path) _remaining.Give(cell);
        return std::ssize(_path) == length && !HitsItself(_path);
    }

    bool TryTurn(Bends& bends) {
        const Vec2Int side = (bends.Growth.x != 0 ? Vec2Int(0, 1) : Vec2Int(-1, 0)) * (_random.Next(2) == 0 ? 1 : -1);
        // Chance picks which side is tried first, and the other is the fallback. `bends` changes
        // only on success.
        for (const Vec2Int growth : {side, -side}) {
            if (!_remaining.Has(_path.back() + growth)) continue;
            bends = {growth, bends.Count + 1, static_cast<int>(_path.size())};
            return true;
        }
        return false;
    }

    /// Whether any luck could still place an arrow. Without this a pass spends most of its time on a full board.
    bool CanPlaceAnything(int minLength) {
        // The search expects an empty path and leaves it empty again.
        _path.clear();
        return std::ranges::any_of(_boundary, [&](const ArrowCandidate& start) {
            return CanComplete(start.Start, {-start.Outward}, minLength);
        });
    }

    /// Tries every way of going on with `_path` through `cell`.
    bool CanComplete(Vec2Int cell, const Bends& bends, int minLength) {
        if (!_remaining.Has(cell) || std::ssize(_path) == _rules.MaxArrowLength) return false;
        Push(cell);
        const int length = static_cast<int>(_path.size());
        const auto canGoOn = [&] {
            if (CanComplete(cell + bends.Growth, bends, minLength)) return true;
            // The final length is still open, so the turns of the longest arrow serve as the limit
            // here. `isWhole` checks against the actual length.
            if (!MayTurn(bends, AllowedTurns(_rules.MaxArrowLength))) return false;
            const Vec2Int side(bends.Growth.y, bends.Growth.x);
            return CanComplete(cell + side, {side, bends.Count + 1, length}, minLength) ||
                   CanComplete(cell - side, {-side, bends.Count + 1, length}, minLength);
        };
        // More cells never mend a path that is unsound.
        const bool isSound = length < 2 || (!IsCenterHeadRestricted(_path[0], LaunchDirection(_path)) &&
                                            !HitsItself(_path) && _graph.TestCandidate(_path));
        // A negative MaxTurns would otherwise rule out even straight arrows.
        const bool isWhole = length >= minLength && bends.Count <= std::max(0, AllowedTurns(length));
        const bool canComplete = isSound && (isWhole || canGoOn());
        // Undone on success as well, since the search only answers a question and places nothing.
        _remaining.Give(cell);
        _path.pop_back();
        return canComplete;
    }

    void ExtendArrowTails() {
        // Repeats until a whole round adds nothing. It must end, as each growth uses up a free
        // cell.
        for (bool hasGrown = true; std::exchange(hasGrown, false);) {
            for (int arrow = 0; arrow < std::ssize(_arrows); ++arrow) {
                while (TryExtendTail(arrow)) hasGrown = true;
            }
        }
    }

    bool TryExtendTail(int arrow) {
        for (const Vec2Int direction : Directions) {
            const Vec2Int cell = _arrows[arrow].back() + direction;
            // The head stays where it is, so the arrow's launch does not change, only what it
            // blocks. Length and turn limits do not apply here.
            if (!_remaining.Has(cell) || !_graph.TestExtendTail(arrow, cell)) continue;
            _arrows[arrow].push_back(cell);
            _graph.CommitExtendTail(arrow, cell);
            _remaining.Take(cell);
            return true;
        }
        return false;
    }

    /// An arrow that points straight at another's tail reads as one broken arrow, so the two are joined.
    void MergeHeadToAdjacentTailArrows() {
        while (std::ranges::any_of(_arrows, [this](ArrowPoints& arrow) { return TryJoinToLeader(arrow); })) {
            // Emptied followers must go before the next search, which reads the last cell of every
            // arrow.
            std::erase_if(_arrows, [](const ArrowPoints& arrow) { return arrow.empty(); });
        }
    }

    bool TryJoinToLeader(ArrowPoints& follower) {
        const Vec2Int ahead = follower[0] + LaunchDirection(follower);
        const auto leader = std::ranges::find(_arrows, ahead, [](const ArrowPoints& arrow) { return arrow.back(); });
        if (leader == _arrows.end() || &*leader == &follower) return false;
        // Joined in the scratch path, so that a refusal leaves both arrows as they were. The
        // leader's cells come first and its head stays the head.
        _path = *leader;
        _path.insert(_path.end(), follower.begin(), follower.end());
        // The follower's cells may lie in front of the leader's head, and the joined arrow would
        // then run into itself.
        if (HitsItself(_path)) return false;
        *leader = _path;
        follower.clear();
        return true;
    }

    ArrowGeneratorParams _rules;
    Vec2Int _size;
    Random _random;
    RemainingCells _remaining;
    // Arrows are committed in the order of `_arrows`, so an index means the same arrow in both
    // until the joining starts.
    IncrementalGraph _graph;
    std::vector<ArrowPoints> _arrows;

    // Reused from try to try.
    std::vector<ArrowCandidate> _boundary;
    std::vector<CandidateArrow> _candidates;
    std::vector<Vec2Int> _points;
    // Scratch shared by trial growth, the exhaustive search and joining; each overwrites what the
    // last one left.
    std::vector<Vec2Int> _path;
};

}  // namespace

ArrowGeneratorResult ArrowLevelGenerator::Generate(const ArrowGeneratorParams& parameters, int seed,
                                                   const GridPointSet& excludedPoints) {
    // Build() moves the arrows out, so a builder serves for one board only.
    return BoardBuilder(parameters, seed, excludedPoints).Build();
}

}  // namespace qm
