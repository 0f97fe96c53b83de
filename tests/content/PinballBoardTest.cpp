/*
 * Holds the pinball scene's board to its design figures, by playing it and by measuring it. One
 * test sweeps shots over the board and weighs the landings by the token amounts in the outlet
 * table, so a change to either the geometry or the table can break it. The other pins the counts,
 * sizes and positions of the built layout.
 */
#include <gmock/gmock.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "events/pinball/scene/SummerPinballBoardLayoutBuilder.h"
#include "support/PinballScene.h"
#include "support/WindowTest.h"

namespace qm {
namespace {

class PinballBoardContent : public WindowTest {
protected:
    // Loaded anew for each test, which asserts it and its layout before reading either.
    Handle<SummerPinballGameBoard> Board = LoadPinballScene();
};

TEST_F(PinballBoardContent, TheAuthoredBoardPaysWhatTheEconomyAsks) {
    ASSERT_TRUE(Board && Board->Layout());
    const PinballSweep sweep = PinballSweep::Run(*Board, 10'000);
    double paid = 0;
    for (int outlet = 0; outlet < PinballSweep::OutletCount; ++outlet) {
        const auto* row = GameDataContainer::SummerPinballOutletsByIndex().Find(outlet);
        ASSERT_TRUE(row) << outlet;
        paid += static_cast<double>(row->SeasonTokenAmount) * sweep.Landings[static_cast<size_t>(outlet)];
        EXPECT_LE(sweep.Share(outlet), 0.35f) << "outlet " << outlet;
    }
    // The mean payout of a shot: 130,000 tokens over 10,000 shots would give 13, inside the band.
    const double mean = paid / sweep.Shots;
    EXPECT_GE(mean, 12);
    EXPECT_LE(mean, 15);
    // The two outermost outlets, since the layout test has the seven run by index along x.
    const float jackpots = sweep.Share(0) + sweep.Share(6);
    EXPECT_GE(jackpots, 0.06f);
    EXPECT_LE(jackpots, 0.10f);
    EXPECT_EQ(sweep.ForcedSettles, 0);
    EXPECT_LE(sweep.LongestSteps * Board->SimParams().StepSeconds, 7.5f);
}

TEST_F(PinballBoardContent, TheBoardIsBuiltAsTheEventDescribesIt) {
    ASSERT_TRUE(Board && Board->Layout());
    const SummerPinballBoardLayout& layout = *Board->Layout();
    EXPECT_LE(layout.Shapes.size(), 48u);
    EXPECT_FLOAT_EQ(layout.BallRadius, 0.288f);
    ASSERT_EQ(layout.Outlets.size(), 7u);
    for (size_t i = 0; i < layout.Outlets.size(); ++i) {
        const SummerPinballOutletArea& area = layout.Outlets[i];
        EXPECT_EQ(area.OutletIndex, static_cast<int>(i));
        EXPECT_NEAR(area.MaxX - area.MinX, 1.4f, 0.1f);
        if (i > 0) EXPECT_GT(area.CenterX(), layout.Outlets[i - 1].CenterX());
    }
    ASSERT_EQ(Board->BumperCount(), 2);
    int bumpers = 0;
    for (const SummerPinballShape& shape : layout.Shapes) {
        if (!shape.IsBumper) continue;
        // The increment both counts the bumpers and demands that their indices run 0, 1 in the
        // order of the shapes.
        EXPECT_EQ(shape.BumperIndex, bumpers++);
        EXPECT_NEAR(shape.Radius * 2, 1.30f, 0.001f);
    }
    EXPECT_EQ(bumpers, 2);
    // The board is 10.4 wide between the outer faces of its walls, and no wall is thinner than 0.18.
    const auto bounds = Board->TryGetWorldBounds();
    ASSERT_TRUE(bounds);
    // Dividing by the world scale gives the width in the board's own units.
    EXPECT_NEAR(bounds->Width() / Board->Object().WorldScale().x, 10.4f, 0.01f);
    float thinnest = 1e9f;
    for (const SummerPinballShape& shape : layout.Shapes) {
        // A half extent above 5 picks out the boxes over 10 units tall.
        if (shape.Kind == SummerPinballShapeKind::Box && shape.HalfExtents.y > 5) {
            thinnest = std::min(thinnest, shape.HalfExtents.x * 2);
        }
    }
    EXPECT_GE(thinnest, 0.18f);
    EXPECT_FLOAT_EQ(Board->Shooter()->LeftLocalX(), -3.95f);
    EXPECT_FLOAT_EQ(Board->Shooter()->RightLocalX(), 3.95f);
}

}  // namespace
}  // namespace qm
