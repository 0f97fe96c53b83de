/*
 * Parses a small skeleton written as text and checks the bone positions, pictures and events that
 * come of playing its clips. The parsed data is shared by a skeleton, which holds the pose and
 * skin, and an animation state, which holds the tracks. Play moves the state on and then applies
 * it to the skeleton, so a test sets its clips first and reads the pose after Play.
 */
#include "engine/skeleton/Skeleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/Error.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonParser.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Lengths are divided by the unit of 10 and y is turned upwards, so arm rests at 1 0 and hand at 2
// 0. Values in poses and clips add to the resting place: park puts arm at (10 + 100) / 10 = 11.
constexpr std::string_view Puppet = R"(
unit 10
mix 0.5
bone root
bone arm on root at 10 0
bone hand on arm at 10 0
bone paw on root at 10 40 reach arm 20
slot arm
slot hand
skin default; arm = Sleeve; hand = Open:glove|skin Ring:ring; hand fist = Fist:skin
skin bare; dye skin red
skin gloved from bare; dye glove blue ring white
pose raised; arm y -10
clip lift 1 from raised; arm y 0:0 linear 1:-10; hand show fist
clip slide 2; arm x 0:0 linear 2:20; event 0 begin; event 1.5 late
clip park 1; arm x 100
clip turn 1; arm rotate 90
clip wink 1; hand show 0:- 0.5:none
)";

std::shared_ptr<const SkeletonData> Parse(std::string_view text) {
    // The loader knows a single path and gives nothing for others, which lets the include mistakes
    // below be tried without files.
    return std::make_shared<SkeletonData>(ParseSkeleton("Puppet", [text](std::string_view path) {
        return path == "Puppet" ? std::optional<std::string>(text) : std::nullopt;
    }));
}

class SkeletonTest : public testing::Test {
protected:
    void Play(float seconds) {
        _state.Update(seconds);
        _state.Apply(_skeleton);
    }
    Vec2 Position(std::string_view bone) const { return _skeleton.BonePosition(*_skeleton.FindBone(bone)); }
    std::vector<std::string> Shown(std::string_view slot) const {
        std::vector<std::string> shown;
        for (const auto& picture : _skeleton.PicturesOf(*_data->FindSlot(slot))) {
            shown.push_back(_data->SpritePaths[picture.Sprite] + " " + picture.Color.ToHex());
        }
        return shown;
    }

    // Members are built in the order they are declared, and the two below take the data, so it has
    // to come first.
    std::shared_ptr<const SkeletonData> _data = Parse(Puppet);
    Skeleton _skeleton{_data};
    AnimationState _state{_data};
};

TEST(SkeletonParser, AMistakeNamesItsFileAndLine) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"bone b on nobody", "no bone 'nobody'"},
        {"bone a", "different names"},
        {"bone b at 1 nan", "not a number"},
        {"bone b at 1 2 3", "unexpected '3'"},
        {"unit 0", "above 0"},
        {"slot a; a x 1", "lines under it"},
        {"wobble", "unknown statement"},
        {"include Puppet", "already included"},
        {"include Nowhere", "missing"},
        {"skin s from t", "not defined above"},
        {"skin s; dye coat #12", "not a colour"},
        {"skin s; nothing = Art", "no slot 'nothing'"},
        {"clip c 1; a x", "must follow"},
        {"clip c 1; a spin 3", "'spin'"},
        {"clip c 1; a x 0.5:1 0.5:2", "in order"},
        {"clip c 1; a x 2:1", "outside the clip"},
        {"clip c -1", "negative"},
    };
    for (const auto& [line, problem] : cases) {
        EXPECT_THAT(
            [&] { Parse(fmt::format("bone a // fine\n\n{}", line)); },
            testing::ThrowsMessage<FormatError>(testing::AllOf(HasSubstr("Puppet.skel:3:"), HasSubstr(problem))))
            << line;
    }
}

TEST_F(SkeletonTest, BonesFollowTheirParentsInUnitsWithYUpAndMirror) {
    _state.SetAnimation(0, "turn", false);
    Play(0);
    // The clip swings hand from 2 0 about arm at 1 0, clockwise once y points up, to 1 -1. The
    // mirroring below shows without another Play.
    EXPECT_NEAR(glm::distance(Position("hand"), Vec2(1, -1)), 0, 1e-5);
    _skeleton.SetScaleX(-1);
    EXPECT_NEAR(glm::distance(Position("hand"), Vec2(-1, -1)), 0, 1e-5);
}

TEST_F(SkeletonTest, ALimbReachesItsTargetWhereverThatGoes) {
    _state.SetAnimation(0, "park", false);
    Play(0);
    // The clip moves the target from 10 0 to 110 0, far beyond the 20 given for the reach, yet the
    // point 20 above the paw in its own space must still meet it.
    const Vec2 top = _skeleton.BoneToLocal(*_skeleton.FindBone("paw")) * Vec2(0, -20);
    EXPECT_NEAR(glm::distance(top, Position("arm")), 0, 1e-4);
}

TEST_F(SkeletonTest, DyesColourPicturesAndDecideWhichAreDrawn) {
    // Open takes the glove dye, or the skin dye where there is none. Ring knows only the ring dye
    // and is not drawn without it.
    EXPECT_THAT(Shown("hand"), ElementsAre());
    ASSERT_TRUE(_skeleton.SetSkin("bare"));
    EXPECT_THAT(Shown("hand"), ElementsAre("Open FF0000"));
    ASSERT_TRUE(_skeleton.SetSkin("gloved"));
    EXPECT_FALSE(_skeleton.SetSkin("unknown"));
    EXPECT_THAT(Shown("hand"), ElementsAre("Open 0000FF", "Ring FFFFFF"));
    EXPECT_THAT(Shown("arm"), ElementsAre("Sleeve FFFFFF"));
}

TEST_F(SkeletonTest, AHigherTrackTakesOnlyWhatItMentions) {
    _skeleton.SetSkin("bare");
    _state.SetAnimation(0, "lift", false);
    _state.SetAnimation(1, "slide", false);
    _state.SetAnimation(2, "park", false);
    _state.SetAnimation(3, "wink", false);
    Play(0.25f);
    // On track 2 park replaces the x that slide sets on track 1, giving 11. Neither mentions y, so
    // that of lift stays: -10 from its pose and -2.5 from the clip make 1.25 upwards.
    EXPECT_NEAR(glm::distance(Position("arm"), Vec2(11, 1.25f)), 0, 1e-5);
    EXPECT_THAT(Shown("hand"), ElementsAre("Fist FF0000"));
    Play(0.5f);
    EXPECT_THAT(Shown("hand"), ElementsAre());
}

TEST_F(SkeletonTest, AChangeOfClipBlendsInAndAnEmptyOneBlendsOut) {
    _state.SetAnimation(0, "lift", false);
    Play(1);
    Play(1);
    _state.SetAnimation(1, "park", true);
    Play(0.1f);
    // The mix lasts 0.5 s, so an even blend from 1 to 11 would stand at 3 now and at 7 after 0.3
    // s; the bounds leave room for other curves.
    EXPECT_LT(Position("arm").x, 4);
    Play(0.2f);
    EXPECT_THAT(Position("arm").x, testing::AllOf(testing::Gt(4), testing::Lt(10)));
    Play(0.3f);
    EXPECT_FLOAT_EQ(Position("arm").x, 11);

    _state.SetEmptyAnimation(1, 0.2f);
    Play(0.01f);
    EXPECT_GT(Position("arm").x, 8);
    Play(0.2f);
    EXPECT_NEAR(glm::distance(Position("arm"), Vec2(1, 2)), 0, 1e-5);
}

TEST_F(SkeletonTest, ATrackSetAnewOnEveryFrameStillArrives) {
    _state.SetAnimation(0, "lift", true);
    Play(0);
    for (int frame = 0; frame < 60; ++frame) {
        _state.SetAnimation(1, "park", true);
        // Sixty frames make one second, twice the mix. If each restart threw away the blend's
        // progress, the arm would never come near 11.
        Play(1.f / 60);
    }
    EXPECT_NEAR(Position("arm").x, 11, 0.01);
}

TEST_F(SkeletonTest, EventsAndCompletionsComeOnceEachTimeRound) {
    std::vector<std::string> heard;
    const auto entry = _state.SetAnimation(0, "slide", true);
    entry->TimeScale = 2;
    const auto events = _state.OnEvent.Watch([&](const std::string& name) { heard.push_back(name); });
    const auto laps = entry->OnComplete.Watch([&] { heard.push_back("lap"); });
    // At double speed the clip's time runs 0, 0.5, 0.5, 2, 2.5, 4.25. The step of zero at 0.5 must
    // repeat nothing, and stopping exactly on the end at 2 must count that lap once.
    for (const float step : {0.f, 0.25f, 0.f, 0.75f, 0.25f, 0.875f}) Play(step);
    EXPECT_THAT(heard, ElementsAre("begin", "late", "lap", "begin", "late", "lap", "begin"));
}

TEST_F(SkeletonTest, AQueuedClipStartsWithTheTimeLeftOver) {
    int completions = 0;
    const auto watch = _state.SetAnimation(0, "lift", false)->OnComplete.Watch([&] { ++completions; });
    const auto queued = _state.AddAnimation(0, "slide", true);
    EXPECT_FALSE(_state.SetAnimation(0, "unknown", true));
    Play(0.75f);
    EXPECT_EQ(_state.Current(0)->AnimationName(), "lift");
    Play(0.5f);
    EXPECT_EQ(_state.Current(0), queued);
    // The two steps make 1.25 s and lift ends at 1 s, so 0.25 s pass to the queued clip. The
    // unknown name has disturbed neither track nor queue.
    EXPECT_FLOAT_EQ(queued->TrackTime, 0.25f);
    Play(5);
    EXPECT_EQ(completions, 1);

    _state.AddAnimation(0, "park", true);
    _state.SetAnimation(0, "turn", false);
    Play(5);
    EXPECT_EQ(_state.Current(0)->AnimationName(), "turn");
}

TEST_F(SkeletonTest, AListenerMayClearAndSetTracks) {
    const auto watch = _state.SetAnimation(0, "lift", false)->OnComplete.Watch([&] {
        // This is called in the middle of Play, so the tracks change while the state is at work on
        // them; park still reaches its full effect within the same call.
        _state.ClearTracks();
        _state.SetAnimation(5, "park", true);
    });
    Play(1);
    EXPECT_FALSE(_state.Current(0));
    EXPECT_FLOAT_EQ(Position("arm").x, 11);
}

}  // namespace
}  // namespace qm
