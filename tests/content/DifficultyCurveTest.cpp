#include <algorithm>
#include <future>
#include <map>

#include <gmock/gmock.h>

#include "content/TableReferences.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/LevelOverrideCache.h"
#include "data/gamedata/rows/LevelData.h"
#include "puzzle/core/sessions/ArrowSessionFactory.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"

namespace qm {
namespace {

using Data = GameDataContainer;
using Policy = LevelDifficultyPolicy;

/// The fewest and the most arrows of a level's boards.
struct ArrowRange {
    int Fewest = std::numeric_limits<int>::max();
    int Most = 0;

    void Add(int count) {
        Fewest = std::min(Fewest, count);
        Most = std::max(Most, count);
    }
};

/// The curve of docs/content.md. A generated level draws its row and its mask at random and lays its arrows out by its
/// seed, so every row is laid out in every mask of its difficulty with a few seeds: besides three plain ones, those of
/// boards that once strayed far from their level's place, as nine long snakes on a large board or four on a small one.
class DifficultyCurve : public ContentTest {
protected:
    static constexpr int Seeds[] = {1, 7919, 104729, 1483993289, 1546193230, 1956637666, 686474047, 1321743338};
    static constexpr int CheckedLevels = 30;

    ArrowRange OfLevel(int level) const {
        ArrowRange range;
        if (const LevelOverrideData* handMade = Data::LevelOverridesByLevel().Find(level)) {
            range.Add(static_cast<int>(handMade->Arrows.size()));
            return range;
        }
        // Laid out once for all the tests, since that takes some seconds.
        static const std::map<int, ArrowRange> generated = [] {
            std::map<int, ArrowRange> ranges;
            for (int difficulty = Policy::MinDifficulty; difficulty <= Policy::MaxDifficulty; ++difficulty)
                ranges[difficulty] = LayOut(difficulty);
            return ranges;
        }();
        return generated.at(Policy::ResolveDifficultyForLevel(level));
    }

private:
    static ArrowRange LayOut(int difficulty) {
        std::vector<std::future<int>> counts;
        for (const LevelDifficultyData& row : *Data::LevelDifficultyIndicesByDifficulty().Find(difficulty)) {
            for (const auto& [index, maskRow] : Data::LevelMasksByIndex()) {
                if (maskRow.Difficulty != difficulty) continue;
                const auto mask = BoardMask::Load(maskRow.IconPath);
                for (const int seed : Seeds) {
                    counts.push_back(std::async(std::launch::async, [&row, mask, seed] {
                        return static_cast<int>(ArrowSessionFactory::GenerateBoard(row, *mask, seed).Arrows.size());
                    }));
                }
            }
        }
        ArrowRange range;
        for (std::future<int>& count : counts) range.Add(count.get());
        return range;
    }
};

TEST_F(DifficultyCurve, NoLevelOfTheFirstThirtyTowersOverBothItsNeighbours) {
    for (int level = 1; level <= CheckedLevels; ++level) {
        const ArrowRange here = OfLevel(level);
        ArrowRange neighbours = OfLevel(level + 1);
        if (level > 1) {
            const ArrowRange before = OfLevel(level - 1);
            neighbours.Add(before.Fewest);
            neighbours.Add(before.Most);
        }
        EXPECT_LE(here.Most, 2 * neighbours.Most) << "level " << level;
    }
}

TEST_F(DifficultyCurve, NoLevelsLargestBoardHasMoreThanTwoAndAHalfTimesTheArrowsOfTheSmallestBoardBeforeIt) {
    // The pattern repeats every five levels past the hand-made ones, so this covers the whole game.
    for (int level = 2; level <= CheckedLevels; ++level) {
        const ArrowRange before = OfLevel(level - 1);
        EXPECT_LE(2 * OfLevel(level).Most, 5 * before.Fewest) << "level " << level;
    }
}

TEST_F(DifficultyCurve, EveryHardLevelIsHardAndLargerThanItsNeighbours) {
    for (int level = 10; level <= CheckedLevels; level += 5) {
        ASSERT_EQ(Policy::ResolveDifficultyForLevel(level), Policy::MaxDifficulty);
        EXPECT_EQ(Policy::ResolveDifficultyType(Policy::MaxDifficulty, level), DifficultyType::Hard) << level;
        const ArrowRange hard = OfLevel(level);
        for (const int neighbour : {level - 1, level + 1}) {
            EXPECT_GT(hard.Fewest, OfLevel(neighbour).Fewest) << level << " beside " << neighbour;
            EXPECT_GT(hard.Most, OfLevel(neighbour).Most) << level << " beside " << neighbour;
        }
    }
}

TEST_F(DifficultyCurve, TheFirstHardLevelIsHandMadeAndLargerThanWhatCameBeforeButNotTheLargest) {
    constexpr int FirstHard = 5;
    const LevelOverrideData* handMade = Data::LevelOverridesByLevel().Find(FirstHard);
    ASSERT_TRUE(handMade);
    EXPECT_EQ(handMade->DifficultyType, DifficultyType::Hard);
    EXPECT_TRUE(Data::LevelMasksByIndex().Contains(handMade->MaskIndex));
    for (int level = 1; level < FirstHard; ++level) {
        EXPECT_EQ(Policy::ResolveDifficultyType(0, level), DifficultyType::Normal) << level;
        EXPECT_GT(OfLevel(FirstHard).Most, OfLevel(level).Most) << level;
    }
    EXPECT_LT(OfLevel(FirstHard).Most, OfLevel(FirstHard + 5).Fewest);
}

TEST_F(DifficultyCurve, EachPlaceOfTheFiveLevelPatternKeepsToItsRangeInTheTable) {
    // The table of docs/content.md: the first level of each place in the pattern past the hand-made ones.
    const std::map<int, ArrowRange> table{{6, {9, 14}}, {8, {14, 21}}, {9, {24, 34}}, {10, {36, 55}}};
    for (const auto& [level, bounds] : table) {
        const ArrowRange measured = OfLevel(level);
        EXPECT_GE(measured.Fewest, bounds.Fewest) << level;
        EXPECT_LE(measured.Most, bounds.Most) << level;
    }
}

}  // namespace
}  // namespace qm
