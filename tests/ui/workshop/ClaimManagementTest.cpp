/*
 * Tests the window that lists finished workshop objects waiting to be seen. Finish puts a
 * placement into the save and a matching claim into the claims service; the window then shows a
 * cell for each claim whose placement still exists, and confirming uses up the claims it showed.
 * Claims and placements last through a test, so a test that opens the window more than once has to
 * clear what it leaves pending.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/render/image/Sprite.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "support/WindowTest.h"
#include "town/workshop/MoleWorkshopSystem.h"
#include "ui/windows/workshop/ClaimManagementWindow.h"

namespace qm {
namespace {

class ClaimManagement : public WindowTest {
protected:
    // Claims() dereferences the service it looks up, so the workshop system is made before a test
    // body runs.
    ClaimManagement() { Make("<MoleWorkshopSystem/>"); }

    static IMoleWorkshopClaims& Claims() { return *SceneServices::TryGet<IMoleWorkshopClaims>(); }
    // Writes the finished state straight into the save, without running an upgrade, and returns
    // the id that the window should list.
    static std::string Finish(int level) {
        const auto placement = std::make_shared<TownTilePlacementSaveRecord>(1000, 0, 0, false);
        placement->Level = level;
        Save().PlacedTiles().push_back(placement);
        Claims().Add(placement->InstanceId);
        return placement->InstanceId;
    }
};

TEST_F(ClaimManagement, AFewStandCentredManyScrollAndSeeingThemUsesExactlyThoseUp) {
    // The two counts sit on either side of the switch: 2 cells use the fixed root, 3 use the
    // scroll view.
    for (const int count : {2, 3}) {
        std::vector<std::string> finished;
        for (int i = 0; i < count; ++i) finished.push_back(Finish(i));
        Claims().Add("gone");
        const auto window = Open<ClaimManagementWindow>(WindowIds::ClaimManagement);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->ShownInstanceIds(), finished) << "the claim whose object has gone is dropped";
        EXPECT_EQ(Named("Scroll")->IsActiveSelf(), count >= 3);
        EXPECT_EQ(Named("FixedAnchorRoot")->IsActiveSelf(), count < 3);

        // Added after the window took its list, so confirming must not use it up.
        const std::string later = Finish(2);
        Click("ConfirmButton");
        EXPECT_NE(UI().GetTopWindowId(), WindowIds::ClaimManagement);
        EXPECT_EQ(Claims().PendingInstanceIds(), std::vector{later}) << "what finished while it was open stays";
        // Leaves no claim pending, both for the next round's exact comparison and for the empty
        // opening after the loop.
        Claims().Remove(later);
    }
    Open(WindowIds::ClaimManagement);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::ClaimManagement) << "with nothing to show it closes at once";
}

TEST_F(ClaimManagement, ALevelZeroShowsAsTheFirst) {
    Finish(0);
    const auto window = Open<ClaimManagementWindow>(WindowIds::ClaimManagement);
    ASSERT_EQ(window->SpawnedCells().size(), 1u);
    std::vector<std::string> texts;
    for (const auto& label : window->SpawnedCells().front()->Object().GetComponentsInChildren<Label>())
        texts.push_back(label->Text());
    // Relies on the level line being the last label in the cell.
    EXPECT_EQ(texts.back(), "Level 1");
}

TEST_F(ClaimManagement, AnUpgradedCushionShowsAsItLooksAtItsLevel) {
    for (const int level : {1, 2, 3}) Finish(level);
    const auto window = Open<ClaimManagementWindow>(WindowIds::ClaimManagement);
    ASSERT_EQ(window->SpawnedCells().size(), 3u);
    const std::string icon = "Art/Sprite/TileObject/Icon/spr_tile_obj_1000_128";
    const std::vector<std::string> expected = {icon, icon + "_level2", icon + "_level3"};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& images = window->SpawnedCells()[i]->Object().GetComponentsInChildren<Image>();
        // Guards the comparison below: a sprite that failed to load might otherwise match an image
        // that has none.
        ASSERT_TRUE(Sprite::Load(expected[i])) << expected[i];
        EXPECT_TRUE(std::ranges::any_of(images, [&](const auto& image) {
            return image->Sprite() == Sprite::Load(expected[i]);
        })) << expected[i];
    }
}

}  // namespace
}  // namespace qm
