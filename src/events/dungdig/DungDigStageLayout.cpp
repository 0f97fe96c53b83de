/*
 * Builds a stage's board from a seed, so that the same seed and stage data give the same
 * placements. Generate parses the piece list, orders it by size and lets TryPlacePoop put each
 * piece on a shuffled free origin, starting over with a new seed when one does not fit. The order
 * of pieces and the number of random draws are part of the result: changing either moves pieces on
 * boards already being dug.
 */
#include "events/dungdig/DungDigStageLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/Log.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "data/gamedata/events/DungDigData.h"

namespace qm {
namespace {

/// Knuth's subtractive generator, in wrapping 32-bit arithmetic.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int seed) {
        // The absolute value of the smallest int does not fit in an int, so that seed is replaced
        // by Modulus.
        const int magnitude = seed == std::numeric_limits<int>::min() ? Modulus : std::abs(seed);
        int previous = _table[55] = 161803398 - magnitude;
        for (int i = 1, next = 1; i < 55; ++i) {
            // 21 and 55 share no factor, so i from 1 to 54 reaches each slot from 1 to 54 once.
            // Slot 0 is never used.
            _table[21 * i % 55] = next;
            next = Subtract(std::exchange(previous, next), next);
        }
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= 55; ++i) _table[i] = Subtract(_table[i], _table[1 + (i + 30) % 55]);
        }
    }

    /// From 0 up to, but not including, `end`.
    int Next(int end) {
        _near = _near % 55 + 1;
        _far = _far % 55 + 1;
        // The cap keeps the quotient below 1, so Next cannot return `end` itself.
        _table[_near] = std::min(Subtract(_table[_near], _table[_far]), Modulus - 1);
        return static_cast<int>(_table[_near] / static_cast<double>(Modulus) * end);
    }

private:
    static constexpr int Modulus = std::numeric_limits<int>::max();

    static int Subtract(int a, int b) {
        // Unsigned subtraction makes overflow wrap instead of being undefined. A negative
        // difference is moved up by Modulus: 3 - 5 gives 2147483645.
        const auto difference = static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
        return difference < 0 ? difference + Modulus : difference;
    }

    std::array<int, 56> _table{};
    int _near = 0;
    int _far = 21;
};

using Pieces = std::vector<const DungDigPoopData*>;

/// Largest first. Three pieces have an order of their own among equals, which stored boards depend on.
void OrderBySize(Pieces& pieces) {
    if (pieces.size() != 3) {
        std::ranges::stable_sort(pieces, std::greater(), &DungDigPoopData::CellCount);
        return;
    }
    // With sizes A2, B2, C3 the second exchange swaps A and C, giving C, B, A, where a stable sort
    // would give C, A, B.
    for (const auto& [a, b] : {std::pair(0, 1), {0, 2}, {1, 2}}) {
        if (pieces[a]->CellCount() < pieces[b]->CellCount()) std::swap(pieces[a], pieces[b]);
    }
}

// Cells come out row by row in ascending order, which the binary search in GetPlacementSerialAt
// relies on. A width or height of zero or less gives an empty list.
std::vector<int> CellsOf(int origin, int width, int height, int gridWidth) {
    std::vector<int> cells;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) cells.push_back(origin + y * gridWidth + x);
    }
    return cells;
}

bool TryPlacePoop(SubtractiveRandom& random, DungDigStageLayout& layout, const DungDigPoopData& poop) {
    const int width = layout.GridWidth;
    // Lists just the origins that keep the piece inside the grid. A 2x2 piece on a grid 5 wide and
    // 4 high gets 4 x 3 = 12 of them, and a piece larger than the grid gets none and fails.
    std::vector<int> origins = CellsOf(0, width - poop.Width + 1, layout.GridHeight - poop.Height + 1, width);
    // The whole list is shuffled before any origin is tried, so the draws used depend on the grid
    // and piece size, not on which origin is free.
    for (int n = static_cast<int>(origins.size()); n >= 2; --n) std::swap(origins[random.Next(n)], origins[n - 1]);

    for (const int origin : origins) {
        std::vector<int> cells = CellsOf(origin, poop.Width, poop.Height, width);
        if (std::ranges::any_of(cells, [&](int cell) { return layout.GetPlacementSerialAt(cell) >= 0; })) continue;
        // The serial equals the piece's position in Placements, which lets GetPlacement use it as
        // an index.
        layout.Placements.push_back({static_cast<int>(layout.Placements.size()), poop.Index, origin % width,
                                     origin / width, poop.Width, poop.Height, std::move(cells)});
        return true;
    }
    return false;
}

}  // namespace

std::optional<DungDigStageLayout> DungDigStageLayout::Generate(int periodSeed, const DungDigStageData& stage,
                                                               const OrderedMap<int, DungDigPoopData>& poopsByIndex) {
    Pieces pieces;
    for (const int index : ParsePoopIndices(stage.PoopIndicesRaw)) {
        if (const DungDigPoopData* poop = poopsByIndex.Find(index)) {
            pieces.push_back(poop);
        } else {
            Log::Warning("[DungDig] Poop id {0} not found (stage {1})", index, stage.Stage);
        }
    }
    OrderBySize(pieces);

    const int firstSeed = MixSeed(periodSeed, stage.Stage);
    for (int attempt = 0; attempt < MaxLayoutAttempts; ++attempt) {
        SubtractiveRandom random(attempt == 0 ? firstSeed : MixSeed(firstSeed, attempt));
        // Each attempt begins with an empty layout, so pieces placed before a failure are dropped.
        DungDigStageLayout layout{stage.Stage, stage.GridWidth, stage.GridHeight};
        if (std::ranges::all_of(pieces, [&](const auto* poop) { return TryPlacePoop(random, layout, *poop); }))
            return layout;
    }
    Log::Error("[DungDig] Failed to place poops after {0} attempts (stage {1}, periodSeed {2})", MaxLayoutAttempts,
               stage.Stage, periodSeed);
    return std::nullopt;
}

int DungDigStageLayout::MixSeed(int periodSeed, int stage) {
    // Unsigned arithmetic lets large seeds wrap. Period seed 2 and stage 3 give 3 + 62 + 16337 =
    // 16402, and the first retry mixes that with 1 to get 524800.
    return static_cast<int>(static_cast<uint32_t>(stage) + static_cast<uint32_t>(periodSeed) * 31 + 16337);
}

std::vector<int> DungDigStageLayout::ParsePoopIndices(std::string_view raw) {
    std::vector<int> indices;
    for (const std::string& part : SplitAny(raw, "|,")) {
        // Parts that are not numbers become 0 and are dropped with the other values below 1, while
        // repeats stay: "3|x,0|3" gives 3 and 3, two pieces of one kind.
        if (const int index = ParseInt(part).value_or(0); index > 0) indices.push_back(index);
    }
    return indices;
}

int DungDigStageLayout::GetPlacementSerialAt(int cellIndex) const {
    const auto covers = [=](const DungDigPoopPlacement& piece) {
        return std::ranges::binary_search(piece.CellIndices, cellIndex);
    };
    const auto found = std::ranges::find_if(Placements, covers);
    return found == Placements.end() ? -1 : found->Serial;
}

const DungDigPoopPlacement* DungDigStageLayout::GetPlacement(int serial) const {
    return serial >= 0 && serial < std::ssize(Placements) ? &Placements[serial] : nullptr;
}

}  // namespace qm
