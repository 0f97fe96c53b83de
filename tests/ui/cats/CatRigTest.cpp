/*
 * Checks the cat's skeleton data and the component that plays it, against the real rig and not a
 * made-up one. Some tests pose the skeleton at exact times and read bone positions, others go
 * through the clips' channels directly, and the rest look at bounds, captured pixels or track
 * time. Most share one world cat made anew for the fixture.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/render/view/Camera.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

class CatRigTest : public EngineTest {
protected:
    // Clears the tracks first, so the pose depends only on the clip and the time and not on
    // earlier calls. The clip is played without looping. A failed ASSERT leaves just this helper,
    // not the test that called it.
    void Pose(std::string_view clip, float time) {
        _cat->State()->ClearTracks();
        ASSERT_TRUE(_cat->State()->SetAnimation(0, clip, false)) << clip;
        _cat->Advance(time);
    }
    // The bone is looked up and dereferenced without a check, so the name must exist in the rig.
    Vec2 Position(std::string_view bone) { return _cat->Skeleton()->BonePosition(*_cat->Data()->FindBone(bone)); }

    Handle<SkeletonAnimation> _cat = Make("<WorldCat/>")->GetComponent<SkeletonAnimation>();
};

TEST_F(CatRigTest, PawsOnTheGroundKeepPaceWithIt) {
    const std::pair<const char*, float> gaits[] = {{"behavior@walk_front_loop", 1.2f},
                                                   {"behavior@walk_back_loop", 1.2f},
                                                   {"behavior@run_front_loop", 2.6f},
                                                   {"behavior@run_back_loop", 2.6f}};
    // 101 poses at this step cover the first 0.4 seconds of a gait.
    constexpr float Step = 0.004f;
    for (const auto& [clip, speed] : gaits) {
        for (const char* paw : {"paw", "far_paw", "foot", "far_foot"}) {
            std::vector<Vec2> path;
            for (int i = 0; i <= 100; ++i) {
                Pose(clip, static_cast<float>(i) * Step);
                path.push_back(Position(paw));
            }
            // The lowest point a paw reaches on its path is taken as the ground, so no height has
            // to be written down for each paw.
            const float ground = std::ranges::min(path, {}, [](Vec2 point) { return point.y; }).y;
            int planted = 0;
            for (size_t i = 1; i < path.size(); ++i) {
                // Only steps with both ends on the ground count; a paw in the air moves at its own
                // pace.
                if (std::max(path[i - 1].y, path[i].y) > ground + 1e-5f) continue;
                ++planted;
                // The cat faces left and the clip walks on the spot, so a planted paw slides right
                // at the gait's speed: at 1.2 that is 0.0048 a step, at 2.6 it is 0.0104.
                EXPECT_NEAR((path[i].x - path[i - 1].x) / Step, speed, 0.02) << clip << " " << paw;
            }
            // Without this, a paw that never touched down would pass, as no step would have been
            // compared.
            EXPECT_GE(planted, 20) << clip << " " << paw;
        }
    }
}

TEST_F(CatRigTest, EveryLoopEndsWhereItBegan) {
    const SkeletonData& data = *_cat->Data();
    for (const AnimationClip& clip : data.Animations) {
        if (!clip.Name.ends_with("_loop")) continue;
        // Both poses start from the setup pose, and the end is sampled just short of the full
        // duration, so it is the loop's last moment whether or not Apply wraps the time.
        std::vector<float> first = data.SetupPose, last = data.SetupPose;
        clip.Apply(0, first);
        clip.Apply(clip.Duration * 0.99999f, last);
        for (const auto& hold : clip.Holds) {
            EXPECT_NEAR(DeltaAngle(first[hold.Channel], last[hold.Channel]), 0, 0.02) << clip.Name << hold.Channel;
        }
    }
}

TEST_F(CatRigTest, OverlaysOfDifferentPartsShareNoChannel) {
    std::map<int, std::string> owners;
    for (const AnimationClip& clip : _cat->Data()->Animations) {
        // The part is the name up to the "@", so "face@blink_loop" belongs to "face". Full-body
        // clips, "behavior" and "play", are left out.
        const std::string part = clip.Name.substr(0, clip.Name.find('@'));
        if (part == "behavior" || part == "play") continue;
        // emplace keeps an existing entry, so the first part to use a channel owns it, and a later
        // clip of another part compares unequal.
        for (const auto& hold : clip.Holds) EXPECT_EQ(owners.emplace(hold.Channel, part).first->second, part);
    }
}

TEST_F(CatRigTest, StandsOnItsOriginFacingLeftAndIsDrawnInItsCoat) {
    const Rect bounds = _cat->Bounds();
    EXPECT_NEAR(bounds.Max.y, 1.2, 0.06);
    EXPECT_NEAR(bounds.Min.y, 0, 0.1);

    Screen::SetSize({200, 200});
    const auto camera = Make("<Camera orthographicSize='1'/>")->GetComponent<Camera>();
    const auto colorAt = [&](Vec2 world) {
        const Vec2Int pixel = camera->WorldToScreenPoint(world);
        return Color::FromBytes(Display::Capture().At(pixel.x, pixel.y)).ToHex();
    };
    const Vec2 forehead(-0.47f, 0.81f);
    EXPECT_EQ(colorAt(forehead), "F6B26B");
    _cat->Skeleton()->SetSkin("cat/1001");
    // Mirrored, the forehead moves from x -0.47 to 0.47, and the place where it was shows the
    // black background.
    _cat->Skeleton()->SetScaleX(-1);
    EXPECT_EQ(colorAt({-forehead.x, forehead.y}), "B4B9C6");
    EXPECT_EQ(colorAt(forehead), "000000");
}

// Only the two active halves add up: 1 second in all. Time counted while inactive would give 2,
// and a restart on being shown again would give 0.5.
TEST_F(CatRigTest, PlaysOnlyWhileActive) {
    RunFor(0.5f);
    _cat->Object().SetActive(false);
    RunFor(1);
    _cat->Object().SetActive(true);
    _cat->Object().SetActive(false);
    _cat->Object().SetActive(true);
    RunFor(0.5f);
    EXPECT_NEAR(_cat->State()->Current(0)->TrackTime, 1, 0.02);
}

TEST_F(CatRigTest, AMalformedSkeletonIsLoggedAndDrawsNothing) {
    AddResource("Broken.skel", "bone a\nslot b");
    const auto broken = Make("<SkeletonAnimation skeleton='Broken'/>")->GetComponent<SkeletonAnimation>();
    Tick();
    Display::Capture();
    EXPECT_FALSE(broken->Skeleton());
    EXPECT_TRUE(TestLog::TakeError("Broken.skel:2"));
    TestLog::AllowErrors("no such resource");
}

}  // namespace
}  // namespace qm
