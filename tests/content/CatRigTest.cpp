/*
 * Plays every clip of the cat skeleton on every skin whose name starts with "cat/", and requires a
 * single batch at each sampled moment. One camera, one cat and one draw list serve the whole run,
 * so skin and animation are set anew for each pair before time advances.
 */
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using CatRigTest = EngineTest;

// The town shows dozens of cats at once, and a cat whose parts lay on two pages would cost a call for each change.
TEST_F(CatRigTest, EveryKindInEveryClipIsOneDrawCall) {
    const auto camera = Make(R"(<Camera orthographicSize="2"/>)")->GetComponent<Camera>();
    const auto cat = Make(R"(<SkeletonAnimation skeleton="Cats/Cat"/>)")->GetComponent<SkeletonAnimation>();
    const SkeletonData& data = cat->Skeleton()->Data();
    std::vector<std::string_view> kinds;
    for (const Skin& skin : data.Skins) {
        if (skin.Name.starts_with("cat/")) kinds.push_back(skin.Name);
    }
    // With no kinds the loops below would check nothing and still pass.
    ASSERT_THAT(kinds, testing::Not(testing::IsEmpty()));

    constexpr int Moments = 4;
    DrawList list;
    for (const AnimationClip& clip : data.Animations) {
        for (const std::string_view kind : kinds) {
            SCOPED_TRACE(fmt::format("{} in {}", kind, clip.Name));
            ASSERT_TRUE(cat->Skeleton()->SetSkin(kind));
            cat->State()->SetAnimation(0, clip.Name, true);
            for (int moment = 0; moment < Moments; ++moment) {
                // Time moves before the sample: a clip of 2 seconds is checked at 0.5, 1, 1.5 and
                // 2.
                cat->Advance(clip.Duration / Moments);
                DrawQueue::Instance().Collect(camera.Get(), list);
                ASSERT_EQ(list.Batches().size(), 1u);
            }
        }
    }
}

}  // namespace
}  // namespace qm
