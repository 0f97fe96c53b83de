/*
 * Checks how cats are dressed and animated, both as objects in the world and as pictures in a
 * window. The first test merges skins on a tiny skeleton written in the test itself; the others
 * put the real tables and rig through the two views. What is drawn is judged by sprites in their
 * slots, by captured pixels or by particle systems, and clips are judged by the entries on their
 * tracks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "engine/skeleton/SkeletonParser.h"
#include "support/EngineTest.h"
#include "support/TestTables.h"
#include "ui/cats/CatSkeletalSkinUtility.h"
#include "ui/cats/UICatSpine.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

using testing::ElementsAre;
using Ids = std::vector<int>;

constexpr int Hearts = 4001;
constexpr int Stars = 4002;
constexpr std::string_view Sit = "behavior@sit_loop";
constexpr std::string_view Hiss = "behavior@hiss_1shot";

// Lists sprites in slot order, which is drawing data and not the order in which skins were
// applied. A slot without a picture adds nothing, so a hidden part simply drops out of the list.
std::vector<std::string> ShownSprites(const Skeleton& skeleton) {
    std::vector<std::string> sprites;
    for (int slot = 0; slot < std::ssize(skeleton.Data().Slots); ++slot) {
        for (const auto& picture : skeleton.PicturesOf(slot)) {
            sprites.push_back(skeleton.Data().SpritePaths[picture.Sprite]);
        }
    }
    return sprites;
}

class CatViewsTest : public EngineTest {
protected:
    // Both cats come from member initialisers and so are made before this call loads the tables.
    CatViewsTest() { LoadTables(); }

    Handle<WorldCatSpine> _world = Make("<WorldCat/>")->GetComponent<WorldCatSpine>();
    Handle<UICatSpine> _ui = Make("<Canvas><Cat name='Cat'/></Canvas>")->GetComponentInChildren<UICatSpine>();
};

TEST_F(CatViewsTest, LaterSkinsWinAndHiddenPartsLoseOnlyTheirOwnSlots) {
    // Row 3 hides the Ear part and is a prefab attachment, so its skin must not be merged although
    // one exists. Row 4 is to be merged but has no skin in the skeleton below.
    LoadTables({{"data_cat_skin",
                 "Index,SlotType,EffectType,HiddenParts\n"
                 "1,Head,SkeletalSkinMerge,\n2,Body,SkeletalSkinMerge,\n"
                 "3,Face,PrefabAttachment,Ear\n4,Face,SkeletalSkinMerge,"}});
    // The slots are chosen to tell near matches apart: "ear" and "ear_l" belong to the Ear part,
    // while "earring" and "skin_ear" only contain the word.
    const auto data = std::make_shared<SkeletonData>(ParseSkeleton("Tiny", [](std::string_view) {
        return "bone b\nslot ear on b\nslot ear_l on b\nslot earring on b\nslot skin_ear on b\nslot tail on b\n"
               "skin cat/7; ear,ear_l = Ear; earring = Ring; tail = Tail\n"
               "skin shape/template_shape_tail_short; tail = Bob\n"
               "skin skin_head/1; skin_ear = Hat\nskin skin_body/2; skin_ear = Hood\nskin skin_face/3; tail = Wrong";
    }));
    Skeleton skeleton(data);
    const auto dress = [&](int catId, const Ids& worn) {
        return CatSkeletalSkinUtility::ApplyMergedSkin(&skeleton, catId, worn, CatBodyShape::Fat, CatTailLength::Short);
    };

    // Ear hides ear and ear_l, the ring stays, Hood replaces Hat in skin_ear because it is merged
    // later, and the short template turns Tail into Bob. "Wrong" never shows. Ids 0 and 99 have no
    // row and are passed over, while the missing fat template and face skin 4 each cost one
    // warning but not the call.
    ASSERT_TRUE(dress(7, {1, 0, 3, 4, 2, 99}));
    EXPECT_THAT(ShownSprites(skeleton), ElementsAre("Ring", "Hood", "Bob"));
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Shape template skin not found. skin=shape/template_shape_fat"), 1);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Attachment skin not found. skin=skin_face/4"), 1);

    // Without a kind, or with a kind the skeleton lacks, the call fails and leaves the skin of the
    // last success in place.
    EXPECT_FALSE(dress(0, {}));
    EXPECT_FALSE(dress(8, {}));
    EXPECT_EQ(skeleton.Skin().Name, "cat_combined/7");
    // With nothing worn the ears are back and skin_ear is empty, so neither the hiding nor the
    // costume carries over from the last dressing.
    ASSERT_TRUE(dress(7, {}));
    EXPECT_THAT(ShownSprites(skeleton), ElementsAre("Ear", "Ear", "Ring", "Bob"));
}

TEST_F(CatViewsTest, EveryKindAndCostumeOfTheTablesCanBeShown) {
    for (const auto& [id, kind] : GameDataContainer::CatsByIndex()) {
        EXPECT_TRUE(_world->ApplySkin(id, {}, CatBodyShape::Fat, CatTailLength::Long));
        EXPECT_TRUE(_ui->ApplySkin(id, {}, CatBodyShape::Slim, CatTailLength::Short));
        EXPECT_TRUE(Sprite::Load(kind.IconPath)) << id;
    }
    for (const auto& [id, costume] : GameDataContainer::CatSkinsByIndex()) {
        EXPECT_TRUE(_world->ApplySkin(1000, Ids{id}) && _ui->ApplySkin(1000, Ids{id}));
        EXPECT_TRUE(Sprite::Load(costume.IconPath)) << id;
    }
    // ApplySkin returns true even when a shape or costume skin is missing, so only the count of
    // warnings shows that every piece was found.
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "not found"), 0);
}

TEST_F(CatViewsTest, AnUnknownClipStandsInTheWorldAndChangesNothingInAWindow) {
    _world->PlayAnimation(Sit, true);
    EXPECT_EQ(_world->PlayAnimation("", true)->AnimationName(), WorldCatSpine::FallbackIdleAnimation);

    // The clip is the same but doesn't loop, so PlayLoopIfNotPlaying must start a new entry and
    // not keep this one.
    const auto once = _ui->PlayAnimation(0, Sit, false);
    const auto looping = _ui->PlayLoopIfNotPlaying(0, Sit);
    EXPECT_NE(looping, once);
    EXPECT_FALSE(_ui->PlayAnimation(0, "dance", true));
    // The hiss exists but its loop doesn't: the pair is refused as a whole, before the hiss
    // replaces the sitting loop. The last check proves it by finding the same entry still playing.
    EXPECT_FALSE(_ui->PlayOneShotThenLoop(0, Hiss, "dance"));
    EXPECT_FALSE(_ui->PlayOneShotThenLoop(0, "dance", Sit));
    EXPECT_EQ(_ui->PlayLoopIfNotPlaying(0, Sit), looping);
}

TEST_F(CatViewsTest, AWindowDrawsTheCatWhereItsBoundsSay) {
    Screen::SetSize({1080, 1920});
    _ui->ApplySkin(1009);
    Tick();
    const Rect bounds = _ui->Graphic()->LocalBounds();
    EXPECT_NEAR(bounds.Max.y, 120, 6);
    // A point on the body, given in the cat's own units and turned into a screen pixel, so the
    // drawing and the reported bounds must agree on position and scale.
    const Vec2Int flank = _ui->Object().TransformPoint(Vec2(bounds.Center().x + 25, 40));
    EXPECT_EQ(Color::FromBytes(Display::Capture().At(flank.x, flank.y)).ToHex(), "93A1B8");
}

/// The share of the cat's pixels, above its shadow, that wear its commonest colour.
float ShareOfCommonestColour(const Handle<UICatSpine>& cat) {
    const Rect bounds = cat->Graphic()->LocalBounds();
    // The lowest fifth of the bounds is left out, since the shadow lies there.
    const Vec2Int low = cat->Object().TransformPoint(Vec2(bounds.Min.x, bounds.Min.y + 0.2f * bounds.Size().y));
    const Vec2Int high = cat->Object().TransformPoint(bounds.Max);
    const auto picture = Display::Capture();
    // The corner pixel stands for the background, so the cat must not cover it.
    const std::string empty = Color::FromBytes(picture.At(0, 0)).ToHex();
    std::map<std::string, int> counts;
    int total = 0;
    // The two corners may swap order on the way to the screen, so each axis is walked from the
    // smaller to the larger value.
    for (int y = std::min(low.y, high.y); y <= std::max(low.y, high.y); ++y) {
        for (int x = std::min(low.x, high.x); x <= std::max(low.x, high.x); ++x) {
            const std::string colour = Color::FromBytes(picture.At(x, y)).ToHex();
            if (colour == empty) continue;
            ++counts[colour];
            ++total;
        }
    }
    int most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    // If no pixel of the cat is found the share is 0, which avoids a division by zero and fails a
    // test that expects a high share.
    return total ? static_cast<float>(most) / total : 0;
}

TEST_F(CatViewsTest, ASilhouetteIsTheKindsShapeInOneColour) {
    Screen::SetSize({1080, 1920});
    ASSERT_TRUE(_ui->ApplySkin(1000));
    Tick();
    const float dressed = ShareOfCommonestColour(_ui);
    ASSERT_TRUE(_ui->ApplySilhouette(1000));
    Tick();
    const float silhouette = ShareOfCommonestColour(_ui);
    // The limit stays below 1 because edge pixels may blend with the background. The dressed cat
    // must stay under 0.7, which shows that the measure can tell the two apart.
    EXPECT_GT(silhouette, 0.9f) << dressed;
    EXPECT_LT(dressed, 0.7f) << silhouette;
    EXPECT_FALSE(_ui->ApplySilhouette(9999));
}

TEST_F(CatViewsTest, AOneShotHandsOverToItsLoop) {
    _world->PlayOneShotThenLoop(Hiss, Sit);
    _ui->PlayOneShotThenLoop(0, Hiss, Sit);
    // Long enough for the hiss to finish, after which the loop must have taken over on the same
    // track.
    RunFor(1.1f);
    for (AnimationState* state : {_world->Animation()->State(), _ui->Graphic()->State()}) {
        EXPECT_EQ(state->Current(0)->AnimationName(), Sit);
        EXPECT_TRUE(state->Current(0)->Loop);
    }
}

TEST_F(CatViewsTest, TheWorldEffectIsKeptWhileWornAndFollowsTheFlip) {
    std::vector<Handle<SceneObject>> spawned;
    const auto watch = _world->OnEffectSpawned.Watch([&](Handle<SceneObject> effect) { spawned.push_back(effect); });
    const float behind = _world->EffectAnchor()->LocalPosition().x;

    // Of two effects worn, only the first listed is spawned: Stars, not Hearts. The later change
    // of kind keeps Stars on, so it must not spawn the effect again, and the count stays at 1.
    _world->Setup(1001, Sit, true, 5, true, Ids{1001, Stars, Hearts});
    _world->SetFlipX(true);
    _world->ApplySkin(1002, Ids{Stars});
    Tick();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->GetComponent<ParticleSystem>()->Material()->Name, "Cats/Effects/StarsMaterial");
    // Flipping mirrors the anchor, so the effect moves from one side of the cat to the other and
    // back again.
    EXPECT_FLOAT_EQ(spawned[0]->Position().x, -behind);
    _world->SetFlipX(false);
    EXPECT_FLOAT_EQ(spawned[0]->Position().x, behind);

    _world->ApplySkin(1002);
    Tick();
    EXPECT_FALSE(spawned[0]);
}

TEST_F(CatViewsTest, TheWindowEffectRunsOnlyWhileWornAndShown) {
    // The effect's object may be inactive while nothing is worn, so the search has to include
    // inactive ones.
    const auto effect = _ui->Object().GetComponentInChildren<ParticleSystem>(Inactive::Include);
    _ui->ApplySkin(1000, Ids{Hearts});
    RunFor(1);
    // Changing the kind with the same effect on must not clear the particles already in the air.
    _ui->ApplySkin(1001, Ids{Hearts});
    EXPECT_GT(effect->ParticleCount(), 0);

    _ui->Object().SetActive(false);
    EXPECT_FALSE(effect->IsPlaying());
    _ui->Object().SetActive(true);
    EXPECT_TRUE(effect->IsPlaying());
    _ui->ApplySkin(1001);
    EXPECT_FALSE(effect->Object().IsActive());
}

TEST_F(CatViewsTest, TheTrackPlayerRestartsWhenShownAndGoesOnPastAMissingClip) {
    // Track 0 names a clip the rig doesn't have, to show that the player logs it and still starts
    // track 1.
    const auto cat = Make(R"(<Cat><SkeletonGraphicTrackPlayer>
        <track animation="dance"/><track index="1" animation="face@blink_loop"/>
    </SkeletonGraphicTrackPlayer></Cat>)");
    RunFor(1);
    cat->SetActive(false);
    cat->SetActive(true);
    // A second had been played before, so a time of 0 means the track began again and wasn't
    // resumed.
    EXPECT_EQ(cat->GetComponent<SkeletonGraphic>()->State()->Current(1)->TrackTime, 0);
    EXPECT_TRUE(TestLog::TakeError("'dance' (트랙 0)"));
}

}  // namespace
}  // namespace qm
