/*
 * Feeds damaged or outdated data into the save domains and checks what InitializeRuntimeState
 * makes of it. A table of cases pairs stored JSON with the part of the repaired JSON that matters,
 * compared through Matches. The remaining tests build their state through the domain methods,
 * covering pruning, pending rewards, expiry times and tile colours. Expected limits depend partly
 * on the small data tables that the fixture supplies.
 */
#include <gmock/gmock.h>

#include "core/json/Json.h"
#include "support/SaveTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

class SaveRepairTest : public SaveTest {
protected:
    // The cases rely on these rows: a stored poop count of 25 is cut to 6, and level 7 of tile
    // 1001 falls to 2, its highest listed level.
    SaveRepairTest()
        : SaveTest({{"data_cat_poop_config", "MaxPoopCount\n6"},
                    {"data_tile_object_level", "TileObjectId,Level\n1001,1\n1001,2"}}) {}
};

/// Whether `actual` has all that `expected` names. Lists must match in length.
bool Matches(const Json& actual, const Json& expected) {
    // Order counts as well as length, since items are compared pairwise.
    if (expected.IsArray()) return std::ranges::equal(actual.Items(), expected.Items(), Matches);
    if (!expected.IsObject()) return actual == expected;
    // Members that `expected` leaves out are ignored, so an empty object matches anything. A list
    // such as [{},{},{}] therefore checks only that there are three entries.
    return std::ranges::all_of(expected.Members(),
                               [&](const auto& member) { return Matches(actual[member.first], member.second); });
}

// Doubled braces come out as single ones. `members` follows a comma, so it must hold at least one
// member for the result to be valid JSON.
std::string StoredEvent(std::string_view type, std::string_view members) {
    return fmt::format(R"({{"_liveOpsEvents":[{{"Progress":{{"$type":"Quiltmoor.SaveData.Models.{}",{}}}}}]}})", type,
                       members);
}

// Leaves out the type tag, which Matches then does not compare.
std::string WithProgress(std::string_view members) {
    return fmt::format(R"({{"_liveOpsEvents":[{{"Progress":{{{}}}}}]}})", members);
}

// Numbers are clamped or reset, and old members are folded into new ones: a _gem of 10 joins a
// _freeGem of 2 to make 12, while a sum past 2147483647 stays at that value. Broken list entries
// are dropped. Where frames or resell registrations share a key the later one wins, so frames 3,
// 0, null, 5, 3 become 5, 3.
TEST_F(SaveRepairTest, EachDomainMendsWhatWasStored) {
    using enum SaveDomain;
    // Some repairs depend on several records at once. Two copies of skin 1001 are owned and three
    // cats wear it, so the first two keep it and the third loses it. Missing cats are sorted by
    // sequence, the one without cat data is dropped, and the next sequence becomes 10, one above
    // the highest kept and not above the dropped 40.
    const struct {
        SaveDomain Domain;
        // Raw JSON placed under the domain's root key; it may be null, as in the first Feed case,
        // which must still yield three station slots.
        std::string Stored;
        // Names only the members under test. They may differ from the stored ones, as when
        // _seasons comes back as _passes.
        std::string Repaired;
    } cases[] = {
        {Currency, R"({"_coin":-5,"_freeGem":2,"_gem":10})", R"({"_coin":0,"_freeGem":12,"_gem":null})"},
        {Currency, R"({"_freeGem":2147483647,"_gem":10})", R"({"_freeGem":2147483647})"},
        {Progress, R"({"_completedTutorialIndices":[5,4,0,5]})", R"({"_level":1,"_completedTutorialIndices":[3,4]})"},
        // Far beyond any town, so that no sum over levels can overflow.
        {Progress, R"({"_level":2147483647})", R"({"_level":1000000})"},
        {Progress, R"({"_level":-2147483648})", R"({"_level":1})"},
        {Profile,
         R"({"_representativeCatInstanceId":"gone","_ownedFrames":[{"Index":3},{"Index":0},null,{"Index":5},{"Index":3}]})",
         R"({"_representativeCatInstanceId":"","_ownedFrames":[{"Index":5},{"Index":3}]})"},
        {Shop, R"({"_shopSaveDataList":[{"ShopIndex":-2},{"ShopIndex":7,"PurchaseCount":-1}]})",
         R"({"_shopSaveDataList":[{"ShopIndex":7,"PurchaseCount":0}]})"},
        {Pass, R"({"_seasons":[{"SeasonIndex":1,"Exp":-1}]})", R"({"_passes":[{"SeasonIndex":1,"Exp":0}]})"},
        {Peddler, R"({"RotationIssuedAtUtc":"yesterday","ResellRegistrations":[{"RegistrationId":"A","TileObjectId":1},
            {"RegistrationId":"B","TileObjectId":2},{"RegistrationId":"A","TileObjectId":3},{"RegistrationId":"  ","TileObjectId":4}]})",
         R"({"RotationIssuedAtUtc":"","ResellRegistrations":[{"TileObjectId":2,"Level":1},{"TileObjectId":3}]})"},
        {Town, R"({"_moleBuilderCount":9,"_unlockedRegionIndices":[3,-1,3,2],"_poopCount":25})",
         R"({"_moleBuilderCount":5,"_unlockedRegionIndices":[0,3,2],"_poopCount":6})"},
        {Town,
         R"({"_placedTiles":[{"TileObjectId":1001,"Level":7,"State":2,"UpgradeEndAt":9},{"TileObjectId":4004},{"TileObjectId":77}]})",
         R"({"_placedTiles":[{"Level":2,"State":0,"UpgradeEndAt":0},{},{}],"_ownTileObjectAtLeastOnce":[1001]})"},
        {Cats, R"({"_catSkin":{"1001":2,"1002":9,"77":9},"_adoptCatAtLeastOnce":[0,-1],"_cats":[
            {"EquippedSkins":[{"CatSkinId":1002},{"CatSkinId":1001},{"SlotType":1,"CatSkinId":1002},{"SlotType":2,"CatSkinId":77}]},
            {"EquippedSkins":[{"CatSkinId":1001}],"BodyShape":9},{"EquippedSkins":[{"CatSkinId":1001}]}]})",
         R"({"_adoptCatAtLeastOnce":[],"_cats":[{"EquippedSkins":[{"CatSkinId":1001}],"HappinessValue":50},
            {"EquippedSkins":[{}],"BodyShape":0},{"EquippedSkins":[]}]})"},
        {CatBus,
         R"({"_slots":[null,{"ArrivesAtEpochSeconds":5,"Passengers":[{"Cat":{},"FlowerColor":8}]},{"ArrivesAtEpochSeconds":5,"Passengers":[{}]}],
            "_missingCats":[{"MissingSequence":9,"Cat":{}},{"MissingSequence":2,"Cat":{}},{"MissingSequence":40}]})",
         R"({"_slots":[{"SlotIndex":0},{"SlotIndex":1,"Passengers":[{"FlowerColor":0}]},{"ArrivesAtEpochSeconds":0,"Passengers":[]}],
            "_missingCats":[{"MissingSequence":2},{"MissingSequence":9}],"_nextMissingSequence":10})"},
        {Feed, "null", R"({"UnlockedSlotCount":1,"StationSlots":[{},{},{}]})"},
        {Feed, R"({"UnlockedSlotCount":7,"StationSlots":[{"FeedIndex":4}]})",
         R"({"UnlockedSlotCount":3,"StationSlots":[{"FeedIndex":0},{},{}]})"},
        {StrayFeed, R"({"State":1,"ArrivedCatId":1002,"ArrivedBodyShape":1})",
         R"({"ArrivedCatId":0,"ArrivedBodyShape":0})"},
        {LiveOps, StoredEvent("CardShowProgress", R"("CardStates":[7,1,-1],"IsTargetCard":[true])"),
         WithProgress(R"("CardStates":[0,1,0],"IsTargetCard":[true,false,false])")},
        {LiveOps,
         StoredEvent("SummerPinballProgress",
                     R"("CumulativeShots":150,"BumperHitCounts":[4,12,1],"PendingShots":[{"ShotId":1}])"),
         WithProgress(R"("CumulativeShots":100,"BumperHitCounts":[4,9],"PendingShots":[])")},
        {LiveOps,
         StoredEvent("SpookyCatTownProgress",
                     R"("CurrentHouseTier":5,"CurrentEncounterType":9,"PendingBoxSelection":{})"),
         WithProgress(R"("CurrentHouseTier":0,"CurrentEncounterType":0,"PendingBoxSelection":null)")},
        {LiveOps, StoredEvent("SpookyCatTownProgress", R"("TutorialStep":7)"),
         R"({"_liveOpsEvents":[{"HasCompletedOnboarding":true}]})"},
        {LiveOps, StoredEvent("SpookyCatTownProgress", R"("TutorialStep":6)"),
         R"({"_liveOpsEvents":[{"HasCompletedOnboarding":false}]})"},
    };
    for (const auto& [domain, stored, repaired] : cases) {
        // Each case starts from a document holding just this one domain, so no case can affect the
        // next.
        const auto save =
            PlayerSaveData::Deserialize(fmt::format(R"({{"{}":{}}})", SaveDomainRootKeys::ForDomain(domain), stored));
        save->InitializeRuntimeState();
        const std::string actual = save->SerializeDomain(domain);
        EXPECT_TRUE(Matches(Json::Parse(actual), Json::Parse(repaired))) << stored << "\nbecame " << actual;
    }
}

TEST_F(SaveRepairTest, OnlyTheLatestRankingWeeksAreKept) {
    // Weeks are added out of order, so the checks below prove sorting as well as pruning: of ten,
    // S01 and S02 go and S03 to S10 stay. Padding to two digits keeps text order equal to week
    // order; without it "S10" would sort before "S2".
    for (const int week : {7, 1, 10, 3, 9, 2, 8, 5, 4, 6})
        Save().TownRank().GetOrCreateTownRankSeason(fmt::format("S{:02}", week));
    Save().InitializeRuntimeState();
    const auto& seasons = Save().TownRank().TownRankSeasons();
    ASSERT_EQ(seasons.size(), 8u);
    EXPECT_EQ(seasons.front()->SeasonId, "S03");
    EXPECT_EQ(seasons.back()->SeasonId, "S10");
    EXPECT_THROW(Save().TownRank().GetOrCreateTownRankSeason(""), ArgumentError);
}

TEST_F(SaveRepairTest, PendingRewardsAreSquaredWithWhatIsOwned) {
    auto& pending = Save().PendingRewardsDomain();
    pending.AddPendingReward(GameItemType::Cat, 1, 1000);
    // Ties this reward to a cat from GiveCat, which makes it the one of the four that repair
    // removes.
    pending.PendingRewards().back()->ApplyCatSaveData(GiveCat().get());
    pending.AddPendingReward(GameItemType::Cat, 1, 1002);
    pending.AddPendingReward(GameItemType::TileObject, 1, 1001);
    pending.AddPendingReward(GameItemType::TileObjectTheme, 1, 1);
    Save().InitializeRuntimeState();

    ASSERT_EQ(Save().PendingRewards().size(), 3u);
    // Cat 1002 now comes first, and it yields cat data although the test never applied any to it.
    EXPECT_EQ(Save().PendingRewards().front()->CreateCatSaveData()->CatId, 1002);
    // Tile 1001 counts once and the theme adds each of its members, so ownership is recorded while
    // both rewards are still pending.
    EXPECT_EQ(Save().Town().OwnTileObjectAtLeastOnce().size(), 1 + GameDataContainer::GetThemeMemberCounts(1).size());
}

TEST_F(SaveRepairTest, AGrowthSnapshotGoesToTheLatestRewardWithoutOne) {
    auto& pending = Save().PendingRewardsDomain();
    // Two identical rewards, so that only their order can decide which one receives the snapshot.
    for (int i = 0; i < 2; ++i) pending.AddPendingReward(GameItemType::TileObject, 1, 5);
    EXPECT_FALSE(pending.TryApplyGrowthSnapshotToLatest(GameItemType::Cat, 5, 3));
    EXPECT_TRUE(pending.TryApplyGrowthSnapshotToLatest(GameItemType::TileObject, 5, 3));
    // Index 1 is the reward added last.
    EXPECT_EQ(pending.FindGrowthSnapshot(GameItemType::TileObject, 5), pending.PendingRewards()[1]);
}

TEST_F(SaveRepairTest, TimedCosmeticsExtendFromWhatIsLeft) {
    auto& profile = Save().Profile();
    std::vector<std::int64_t> expiries;
    // Seven days are 604,800 seconds. The first grant ends at 1,604,800; the second comes before
    // that and adds to it, giving 2,209,600. By 3,000,000 the frame has lapsed, so the third
    // counts from now. A grant of -1 days stores 0, meaning no expiry, and a later seven-day grant
    // must not shorten that.
    for (const auto& [days, now] : {std::pair(7, 1'000'000), {7, 1'100'000}, {7, 3'000'000}, {-1, 0}, {7, 0}}) {
        EXPECT_TRUE(profile.GrantFrame(3, days, now));
        expiries.push_back(profile.OwnedFrames().at(0)->ExpiryEpochSeconds);
    }
    EXPECT_THAT(expiries, ElementsAre(1'604'800, 2'209'600, 3'604'800, 0, 0));
    EXPECT_TRUE(profile.IsFrameOwned(3, 9'000'000));
    // Frame 3 and nickname theme 3 share a number but not ownership.
    EXPECT_FALSE(profile.IsNicknameThemeOwned(3, 0));
    // Zero days is refused, unlike -1.
    EXPECT_FALSE(profile.GrantFrame(4, 0, 0));
}

TEST_F(SaveRepairTest, APlainPaletteClearsARandomColouringUnlessItIsTheSame) {
    const auto box = PlaceTile(1001);
    EXPECT_TRUE(Save().Town().TrySetPlacementColor(box->InstanceId, {2, 77, 5}));
    // Palette 2 is already set, so the call reports no change and must leave the seed of 77 alone.
    EXPECT_FALSE(Save().Town().TrySetPlacementPalette(box->InstanceId, 2));
    EXPECT_EQ(box->ColorRandomSeed, 77);
    EXPECT_TRUE(Save().Town().TrySetPlacementPalette(box->InstanceId, 3));
    // Comparing the whole colour reference shows that nothing of the random colouring outlasts the
    // switch to palette 3.
    EXPECT_EQ(box->ColorRef(), PaintColorRef(3));
}

}  // namespace
}  // namespace qm
