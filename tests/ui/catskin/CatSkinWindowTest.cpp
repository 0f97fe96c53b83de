/*
 * Checks the window in which a cat is dressed: what it lists, what a tap does, how tabs, tutorial
 * arrows and the shop button behave, and how its empty note is laid out. Each window test starts
 * from two cats in the save, sets how many costumes are owned, picks a cat through the selection
 * context and opens the window. Results are read from named objects, from the rules' own record of
 * what a cat wears, and from the ids sent out when costumes change. Derived fixtures swap tables
 * to lock the slots or to thin out the shop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "support/WindowTest.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/CatSkinSprites.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"
#include "ui/windows/catskin/CatSkinWindow.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"
#include "ui/windows/ownedcat/OwnedCatSelectionContext.h"

namespace qm {
namespace {

// Opens the costume feature without a condition, so the tests need no particular level.
constexpr const char* CostumesOpen = "UnlockFeature,ConditionType,ConditionValue\nCatSkin,Always,0\n";
constexpr int RibbonBow = 1002, BobbleHat = 1004, FlowerCrown = 1003, RoundGlasses = 2001;

class CostumeWindow : public WindowTest {
protected:
    // Tables passed in replace this default as a whole, so a derived fixture has to list the
    // unlock table again.
    explicit CostumeWindow(TableTexts tables = {{"data_feature_unlock", CostumesOpen}})
        : WindowTest(std::move(tables)) {
        // The selection is static and outlives a test, so it is emptied before the cats are made.
        OwnedCatSelectionContext::Clear();
        _first = GiveCat("first", 1000);
        _second = GiveCat("second", 1001);
        // Collects the id of a cat whenever its costumes are reported as changed, so tests can
        // count the reports and see whom they concern.
        _watch =
            CatSkinWindow::OnEquippedSkinsChanged().Watch([this](const std::string& id) { _changed.push_back(id); });
        Open(WindowIds::Main);
    }

    // Adds the cat straight to the save. The instance id is set before EnsureDefaults, so the
    // defaults are filled in on a record that already has its id.
    static std::shared_ptr<CatSaveRecord> GiveCat(std::string id, int catId) {
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(catId));
        cat->CatInstanceId = std::move(id);
        cat->EnsureDefaults();
        return cat;
    }
    // Sets the number owned and doesn't add to it. Copies being worn are part of this number: 2
    // owned with 1 worn leaves 1 free.
    static void Own(int skinId, int count) { Save().CatsDomain().CatSkin()[skinId] = count; }
    // Goes through the real rule, so the costume must be owned with a copy free. It bypasses the
    // window and therefore adds nothing to _changed.
    static void Wear(const std::shared_ptr<CatSaveRecord>& cat, int skinId) {
        ASSERT_TRUE(GameLogic::CatSkin().TryEquipSkin(Save(), *cat, skinId));
    }

    // The window takes its cat from the context, so the selection has to be set before it opens.
    Handle<CatSkinWindow> OpenOn(const std::shared_ptr<CatSaveRecord>& cat) {
        OwnedCatSelectionContext::Set(cat->CatInstanceId);
        return Open<CatSkinWindow>(WindowIds::CatSkin);
    }
    static std::string Status(int skinId) { return TextOf(fmt::format("Skin{}/StatusText", skinId)); }
    // An object that doesn't exist counts as not shown, just like an inactive one.
    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
    // Returns the active cells in the order in which they stand in the grid; inactive ones are
    // skipped.
    static std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const auto& cell : Named("SkinGrid/Content")->Children()) {
            if (cell->IsActiveSelf()) names.push_back(cell->Name());
        }
        return names;
    }

    std::shared_ptr<CatSaveRecord> _first, _second;
    std::vector<std::string> _changed;
    Subscription _watch;
};

TEST_F(CostumeWindow, EachOwnedCostumeSaysWhoWearsItAndHowManyAreFree) {
    Own(RibbonBow, 1);    // worn by the other cat
    Own(BobbleHat, 2);    // one copy worn by the other cat
    Own(FlowerCrown, 1);  // worn by nobody
    Own(1001, 0);         // not owned
    Wear(_first, RibbonBow);
    Wear(_second, BobbleHat);
    // The window shows _second, which wears the hat itself, while the only ribbon is on _first. So
    // the ribbon reads as fully taken, the hat as equipped, and the crown shows its one free copy.
    const auto window = OpenOn(_second);
    ASSERT_EQ(window->ActiveTab(), CatSkinSlotType::Head);
    // A costume with a count of 0 has no cell, and the cells follow their ids, not the order in
    // which they were given.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Skin1002", "Skin1003", "Skin1004"}));

    EXPECT_EQ(Status(RibbonBow), Localize("UI/CatSkin/AllEquippedLabel"));
    EXPECT_TRUE(Shows("Skin1002/DisabledOverlayObject"));
    EXPECT_EQ(Status(FlowerCrown), "x1");
    EXPECT_EQ(Status(BobbleHat), Localize("UI/CatSkin/EquippedLabel"));
    EXPECT_TRUE(Shows("Skin1004/EquippedCheckObject"));
    EXPECT_TRUE(Shows("HeadSlot/EquippedIcon"));
    EXPECT_FALSE(Shows("HeadSlot/SilhouetteIcon"));
    EXPECT_TRUE(Shows("FaceSlot/SilhouetteIcon"));

    // Tapping a costume with no free copy must change nothing: the hat stays on and no change is
    // reported.
    Click("Skin1002");
    EXPECT_EQ(CatSkinLogic::GetEquippedSkinId(*_second, CatSkinSlotType::Head), BobbleHat);
    EXPECT_TRUE(_changed.empty());
}

TEST_F(CostumeWindow, ATapTakesACostumeOffAndAnotherPutsItBackOn) {
    Own(BobbleHat, 2);
    Wear(_first, BobbleHat);
    OpenOn(_second);
    // Two copies less the one on _first.
    EXPECT_EQ(Status(BobbleHat), "x1");

    Click("Skin1004");
    EXPECT_EQ(CatSkinLogic::GetEquippedSkinId(*_second, CatSkinSlotType::Head), BobbleHat);
    EXPECT_EQ(Status(BobbleHat), Localize("UI/CatSkin/EquippedLabel"));
    EXPECT_TRUE(Shows("Skin1004/SelectionOutlineObject"));
    Click("Skin1004");
    EXPECT_EQ(CatSkinLogic::GetEquippedSkinId(*_second, CatSkinSlotType::Head), 0);
    EXPECT_EQ(Status(BobbleHat), "x1");
    // Putting on and taking off each report once, with the id of the cat in the window and not
    // that of the other wearer.
    EXPECT_EQ(_changed, (std::vector<std::string>{"second", "second"}));
}

TEST_F(CostumeWindow, TabsAndSlotsSwitchTheInventoryToTheirSlot) {
    Own(BobbleHat, 1);
    Own(RoundGlasses, 1);
    const auto window = OpenOn(_first);
    Click("FaceTab");
    EXPECT_EQ(window->ActiveTab(), CatSkinSlotType::Face);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Skin2001"}));
    EXPECT_TRUE(Shows("FaceTab/SelectedIndicator"));
    // A slot on the cat works like a tab. No body costume is owned, so the list gives way to the
    // note and the way to the shop.
    Click("BodySlot");
    EXPECT_EQ(window->ActiveTab(), CatSkinSlotType::Body);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(Shows("EmptyInventoryObject"));
    EXPECT_TRUE(Shows("GotoShopButton"));
}

TEST_F(CostumeWindow, DuringTheCostumeTutorialArrowsLeadToTheFirstFaceCostumeAndPuttingItOnEndsIt) {
    // With these tutorials done and a costume owned, the costume tutorial is the one that is
    // active.
    Save().Progress().SetCompletedTutorialIndices({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Own(RoundGlasses, 1);
    Own(BobbleHat, 1);
    ASSERT_TRUE(GameLogic::TutorialProgress().IsEquipCostumeTutorialActive());
    OpenOn(_first);
    // Gives the window time to bring up its arrows before they are looked for.
    RunFor(1);
    EXPECT_TRUE(Get<TutorialArrowIndicator>("FaceSlotArrow")->IsShown());
    // The hat can be worn too, but the tutorial leads to the face slot, so a head costume must get
    // no arrow.
    EXPECT_FALSE(Get<TutorialArrowIndicator>("Skin1004/TutorialArrowIndicator")->IsShown());

    Click("FaceTab");
    RunFor(1);
    EXPECT_FALSE(Get<TutorialArrowIndicator>("FaceSlotArrow")->IsShown());
    EXPECT_TRUE(Get<TutorialArrowIndicator>("Skin2001/TutorialArrowIndicator")->IsShown());
    // It points from inside the cell, off the names of the tabs above the list.
    const Rect arrow = BoundsOf("Skin2001/TutorialArrowIndicator");
    EXPECT_LE(arrow.Max.y, BoundsOf("Skin2001").Max.y);
    // Screen positions grow upwards here, so the arrow's top must lie below the bottom of the
    // tabs.
    EXPECT_LT(arrow.Max.y, BoundsOf("SlotTabs").Min.y);
    Click("Skin2001");
    EXPECT_TRUE(GameLogic::TutorialProgress().IsTutorialCompleted(CatSkinWindow::EquipCostumeTutorialIndex));
}

TEST_F(CostumeWindow, OpensFromTheListOfCatsOnTheTappedCat) {
    _first->CatName = "Ash";
    _second->CatName = "Bun";
    Own(BobbleHat, 1);
    Open(WindowIds::OwnedCat);
    const auto& cells = Get<OwnedCatListView>("CatListView")->SpawnedCells();
    ASSERT_EQ(cells.size(), 2u);
    // Taps the middle of the second cell on the screen, so the tap has to reach the cell as a
    // player's would. The name field then proves that the window opened on that cat.
    Tap(cells[1]->GetComponent<UIRect>()->ScreenBounds().Center());
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::CatSkin);
    EXPECT_EQ(TextOf("CatSkinWindow/CatNameInputField/Text"), "Bun");

    // The list below, still shown, dresses the cat at once.
    const auto worn = [&cells] {
        // Takes the keys of the skin the list's cat is wearing, so that two moments can be
        // compared without knowing the costume's own slots.
        std::vector<Skin::Key> keys;
        for (const auto& [key, attachment] :
             cells[1]->Object().GetComponentInChildren<SkeletonGraphic>()->Skeleton()->Skin().Attachments)
            keys.push_back(key);
        return keys;
    };
    const auto bare = worn();
    Click("Skin1004");
    EXPECT_EQ(_changed, (std::vector<std::string>{"second"}));
    EXPECT_NE(worn(), bare);
    // The path names the window, because the list of cats is still open beneath it.
    Click("CatSkinWindow/CloseButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::OwnedCat);
}

TEST_F(CostumeWindow, PicturesResolveAPathOfOurOwnAssetsOrGiveNone) {
    const SpriteRef bow = LoadCatSkinSprite("Cats/Costumes/1002");
    ASSERT_TRUE(bow);
    // A leading asset folder, backslashes and a file extension are all stripped or converted, so
    // these lead to the same sprite as "Cats/Costumes/1002".
    for (const char* path :
         {"assets/cats/Cats/Costumes/1002.svg", "assets\\cats\\Cats\\Costumes\\1002.svg", "Cats/Costumes/1002.png"})
        EXPECT_EQ(LoadCatSkinSprite(path), bow) << path;
    // Empty text, a bare folder and a costume without a picture give an empty reference.
    for (const char* path : {"", "assets/cats", "Cats/Costumes/9999.svg"})
        EXPECT_FALSE(LoadCatSkinSprite(path)) << path;
}

class CostumesWithoutSlots : public CostumeWindow {
protected:
    // The slot table has only its header, so no slot is known.
    CostumesWithoutSlots()
        : CostumeWindow({{"data_feature_unlock", CostumesOpen},
                         {"data_cat_skin_type", "SlotType,NameKey,ActiveIconPath,SilhouetteIconPath\n"}}) {}
};

TEST_F(CostumesWithoutSlots, OpenOnTheHeadWithEverySlotLockedAndNothingToWear) {
    Own(BobbleHat, 1);
    const auto window = OpenOn(_first);
    EXPECT_EQ(window->ActiveTab(), CatSkinSlotType::Head);
    for (const char* slot : {"Head", "Face", "Body", "Effect"}) {
        EXPECT_TRUE(Shows(std::string(slot) + "Slot/LockedDimOverlay")) << slot;
        EXPECT_TRUE(Shows(std::string(slot) + "Tab/LockedIndicator")) << slot;
    }
    // The hat is owned but its slot is locked, so it isn't listed. The empty note stays hidden as
    // well, because it is meant for an open slot.
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(Shows("EmptyInventoryObject"));
    // A locked tab ignores the tap: the head stays active and no other window opens.
    Click("FaceTab");
    EXPECT_EQ(window->ActiveTab(), CatSkinSlotType::Head);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatSkin);
}

class CostumesOnlyForTheHead : public CostumeWindow {
protected:
    // The shop sells a single costume, the head's 1002, so the other slots have nothing on offer.
    CostumesOnlyForTheHead()
        : CostumeWindow({{"data_feature_unlock", CostumesOpen},
                         {"data_shop",
                          "Index,Category,SortOrder,SKU,PriceType,PriceAmount,RewardType,RewardAmount,RewardIndex,"
                          "PurchaseLimit,HideOnSoldOut,PrefabPath\n"
                          "52000,CatSkin,10,,Coin,5,CatSkin,1,1002,,,UI/Shop/ShopCell\n"}}) {}
};

TEST_F(CostumesOnlyForTheHead, OfferTheShopOnlyWhereItSellsOne) {
    OpenOn(_first);
    EXPECT_TRUE(Shows("GotoShopButton"));
    Click("FaceTab");
    EXPECT_FALSE(Shows("GotoShopButton"));
}

// The note of an empty slot stands clear of the shop's button in the corner of the same well, in every language, also
// where the banner ad leaves the well no more than its least height.
TEST_F(CostumesOnlyForTheHead, TheNoteOfAnEmptySlotStandsClearOfTheShopsButton) {
    // The banner height is static. The guard clears it on every way out, including a failed ASSERT
    // that returns early.
    const ScopeGuard noBanner([] { BannerAdSpacerConfig::Clear(); });
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        for (const auto [size, banner] : {std::pair(Vec2Int(540, 960), 0.0f), std::pair(Vec2Int(540, 1260), 150.0f),
                                          std::pair(Vec2Int(720, 1280), 0.0f), std::pair(Vec2Int(720, 1280), 150.0f)}) {
            // Size, banner and language are set before the window opens, so its first layout
            // already uses them.
            Screen::SetSize(size);
            BannerAdSpacerConfig::SetBannerHeight(banner);
            // No costume is owned here, so the head slot opens empty with both the note and the
            // button showing.
            OpenOn(_first);
            Settle();
            const std::string at = fmt::format("{} at {}x{} with a banner of {}", language, size.x, size.y, banner);
            ASSERT_TRUE(Shows("EmptyInventoryObject") && Shows("GotoShopButton")) << at;
            const auto note = Get<Label>("EmptyInventoryObject");
            const Rect button = BoundsOf("GotoShopButton");
            const Rect well = BoundsOf("Inventory");
            // The drawn characters are measured, not the label's box, since the box may reach
            // under the button where no text stands.
            for (const PlacedCharacter& character : note->Block().Layout().Characters) {
                if (character.Cell.Width() <= 0) continue;
                // The corners may swap on the way to the screen, so the smaller and larger values
                // are sorted out again before the rectangle is built.
                const Vec2 a = note->Rect().LocalToScreen(character.Cell.Min);
                const Vec2 b = note->Rect().LocalToScreen(character.Cell.Max);
                const Rect drawn{glm::min(a, b), glm::max(a, b)};
                EXPECT_FALSE(drawn.Overlaps(button)) << at;
                EXPECT_TRUE(well.Contains(drawn.Min) && well.Contains(drawn.Max)) << at;
            }
            // Closes the window, so the next round builds it anew for its own size and language.
            Await(UI().Pop(false));
        }
    }
    Localization::SetLanguage("English");
}

}  // namespace
}  // namespace qm
