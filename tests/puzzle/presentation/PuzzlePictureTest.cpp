/*
 * Runs the board of Enter(80) for four seconds, then checks that the compared pictures differ by a
 * share of at most 0.002.
 */
#include "support/PictureComparison.h"
#include "support/PuzzleTest.h"

namespace qm {
namespace {

class PuzzlePicture : public PuzzleTest {};

TEST_F(PuzzlePicture, TheLargestBoardIsTheLongWaysWithinRounding) {
    Enter(80);
    RunFor(4);
    ASSERT_GT(Game().SpawnedArrows().size(), 40u);
    const PictureComparison pictures;
    EXPECT_LE(pictures.DifferingShare(), 0.002);
}

}  // namespace
}  // namespace qm
