/*
 * Drives tweens on a test clock and compares positions, scales and colours with values worked out
 * by hand. The easing curves are checked first as plain functions. The fixture then supplies one
 * target object, a linear move along x and a callback that writes down its name, so a test can
 * check both where the target is and in which order callbacks fired. RunFor and Tick move time on,
 * while Await runs until a tween's task has finished.
 */
#include "engine/tween/Tween.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>

#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/tween/TweenAnimation.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

class TweenTest : public EngineTest {
protected:
    float X() const { return _object->LocalPosition().x; }
    // Linear easing makes the expected x a plain fraction of the way, such as 5 after half of a
    // move from 0 to 10.
    Tween MoveTo(float x, Seconds duration) { return Tween::LocalMoveX(_object, x, duration).SetEase(Easing::Linear); }
    Tween::Callback Note(std::string what) {
        // The callback owns its text but points at the fixture, so it may not fire after the
        // fixture is gone.
        return [this, what] { _notes.push_back(what); };
    }

    Handle<SceneObject> _object = SceneObject::Create("Target");
    std::vector<std::string> _notes;
};

// The tween is taken by value so that the handle is kept in the coroutine's frame while it is
// suspended.
Task<> AwaitTween(Tween tween) {
    co_await tween;
}

TEST(Easing, CurvesHaveTheirStandardValues) {
    // A quarter of the way in tells the curves apart: OutQuad gives 1 - 0.75² = 0.4375 and
    // InOutCubic gives 4 · 0.25³ = 0.0625.
    const std::pair<Easing, float> atOneQuarter[] = {{Easing::OutQuad, 0.4375f},   {Easing::InOutSine, 0.14645f},
                                                     {Easing::OutCubic, 0.57813f}, {Easing::InOutCubic, 0.0625f},
                                                     {Easing::OutBack, 0.81741f},  {Easing::InBack, -0.06414f}};
    for (const auto& [easing, value] : atOneQuarter)
        EXPECT_NEAR(Eased(easing, 0.25f), value, 1e-4f) << EnumName(easing);
}

/// Every curve's figures as they stand, to the last bit, from before its start to near its end.
TEST(Easing, EveryCurveKeepsItsFiguresToTheLastBit) {
    using enum Easing;
    // The first time lies before the start and must give exactly 0 on every curve.
    constexpr float At[] = {-0.1f, 0.1f, 0.3f, 0.5f, 0.7f, 0.95f};
    const std::pair<Easing, std::array<float, std::size(At)>> rows[] = {
        {Linear, {0.f, 0.100000001f, 0.300000012f, 0.5f, 0.699999988f, 0.949999988f}},
        {InSine, {0.f, 0.0123116374f, 0.108993471f, 0.292893231f, 0.546009481f, 0.921540916f}},
        {OutSine, {0.f, 0.156434476f, 0.453990519f, 0.707106769f, 0.891006529f, 0.996917307f}},
        {InOutSine, {0.f, 0.02447173f, 0.206107408f, 0.5f, 0.793892622f, 0.993844151f}},
        {InQuad, {0.f, 0.0100000007f, 0.0900000036f, 0.25f, 0.48999998f, 0.902499974f}},
        {OutQuad, {0.f, 0.190000057f, 0.50999999f, 0.75f, 0.909999967f, 0.997500002f}},
        {InOutQuad, {0.f, 0.0200000014f, 0.180000007f, 0.5f, 0.819999993f, 0.995000005f}},
        {InCubic, {0.f, 0.00100000005f, 0.0270000026f, 0.125f, 0.342999995f, 0.857374966f}},
        {OutCubic, {0.f, 0.271000087f, 0.657000005f, 0.875f, 0.97299999f, 0.999875009f}},
        {InOutCubic, {0.f, 0.00400000019f, 0.10800001f, 0.5f, 0.89199996f, 0.999499977f}},
        {InBack, {0.f, -0.0143142212f, -0.0801995471f, -0.087697506f, 0.0928677171f, 0.780591071f}},
        {OutBack, {0.f, 0.40882808f, 0.907132268f, 1.08769751f, 1.0801996f, 1.00391626f}},
    };
    for (const auto& [easing, figures] : rows) {
        for (size_t i = 0; i < std::size(At); ++i) {
            const float value = Eased(easing, At[i]);
            // Comparing bits allows no rounding at all and tells 0 from -0, so even reordering the
            // arithmetic of a curve can fail here. The nine digits printed on failure are enough
            // to restore the same float.
            EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(figures[i]))
                << EnumName(easing) << " at " << At[i] << ": " << fmt::format("{:.9g}", value);
        }
    }
}

TEST_F(TweenTest, StartsFromWhatItFindsAfterItsDelay) {
    const Tween tween = MoveTo(10, 1s).SetDelay(500ms).OnComplete(Note("complete")).OnKill(Note("kill"));
    const Task<> waiter = AwaitTween(tween);
    RunFor(250ms);
    _object->SetLocalPosition(Vec2(4, 0));
    RunFor(750ms);
    // The start value is read when the delay ends at 500 ms, after the object was moved to 4. Half
    // of the move has run by 1 s: 4 + (10 - 4) / 2 = 7.
    EXPECT_NEAR(X(), 7, 0.01f);
    EXPECT_FALSE(waiter.IsDone());
    RunFor(500ms);
    EXPECT_EQ(X(), 10);
    // A finished tween's handle turns false, and its waiter has been resumed by then.
    EXPECT_TRUE(waiter.IsDone() && !tween);
    EXPECT_THAT(_notes, ElementsAre("complete", "kill"));
}

TEST_F(TweenTest, OnlyUnscaledTweensRunWhileTimeStands) {
    Time::SetScale(0);
    MoveTo(10, 1s);
    // No linear easing is needed here, as just the end value is checked.
    Tween::Scale(_object, 2, 1s).SetUnscaled();
    RunFor(1s);
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(_object->LocalScale().x, 2);
}

TEST_F(TweenTest, LoopsRestartOrComeBack) {
    MoveTo(10, 1s).SetLoops(2, LoopType::Yoyo);
    RunFor(1250ms);
    // The second loop runs backwards: a quarter into it, x is 10 - 2.5.
    EXPECT_NEAR(X(), 7.5f, 0.01f);
    RunFor(1s);
    EXPECT_EQ(X(), 0);

    const Tween endless = MoveTo(10, 1s).SetLoops(Tween::Forever);
    RunFor(3250ms);
    // Three whole loops are over and the fourth, begun again from 0, is a quarter done.
    EXPECT_NEAR(X(), 2.5f, 0.01f);
    endless.Rewind();
    EXPECT_EQ(X(), 0);
}

TEST_F(TweenTest, KillingCompletesOnlyWhenAskedAndWakesWaiters) {
    const Task<> waiter = MoveTo(10, 1s).OnComplete(Note("complete")).OnKill(Note("kill"));
    const Tween other = Tween::Scale(SceneObject::Create("Other"), 2, 5s);
    RunFor(500ms);
    Tween::KillAll(_object);
    // KillAll goes by target, so the tween on the other object lives on. The waiter wakes although
    // the move never completed.
    EXPECT_TRUE(waiter.IsDone() && other);
    RunFor(1s);
    EXPECT_NEAR(X(), 5, 0.01f);

    // Completing a tween that is still in its delay jumps straight to the end value and calls
    // OnComplete.
    MoveTo(20, 1s).SetDelay(1s).OnComplete(Note("complete")).Kill(true);
    EXPECT_EQ(X(), 20);
    EXPECT_THAT(_notes, ElementsAre("kill", "complete"));
}

TEST_F(TweenTest, EndsSilentlyWithItsTarget) {
    const Task<> waiter =
        Tween::Sequence(_object).Append(MoveTo(1, 1s)).AppendCallback(Note("step")).OnKill(Note("kill"));
    Tick();
    _object->DestroyNow();
    Tick();
    EXPECT_TRUE(waiter.IsDone());
    // A tween made for a target already destroyed counts as finished at once, so awaiting it
    // cannot hang, and its callbacks stay silent.
    EXPECT_TRUE(MoveTo(1, 1s).OnComplete(Note("late")).AsTask().IsDone());
    RunFor(2s);
    EXPECT_THAT(_notes, ElementsAre());
}

TEST_F(TweenTest, ASequencePlaysItsStepsInOrderHoweverLongTheFrame) {
    // The timeline: move out 0 to 1 s, pause to 1.5 s, move back to 2.5 s. Join starts the scale
    // together with the move back, at 1.5 s, so it ends at 3.5 s and sets the length.
    // InsertCallback takes an absolute time, so it fires during the pause although it was added
    // last.
    const auto build = [&] {
        return Tween::Sequence(_object)
            .AppendCallback(Note("first"))
            .Append(MoveTo(10, 1s))
            .AppendInterval(500ms)
            .Append(MoveTo(0, 1s))
            .Join(Tween::Scale(_object, 3, 2s).SetEase(Easing::Linear))
            .AppendCallback(Note("last"))
            .InsertCallback(1200ms, [&] { _notes.push_back(fmt::format("{}", X())); });
    };
    const Tween sequence = build();
    EXPECT_EQ(sequence.Duration(), 3.5f);
    RunFor(2s);
    // At 2 s the move back is half done, and the scale is a quarter of the way from 1 to 3.
    EXPECT_NEAR(X(), 5, 0.01f);
    EXPECT_NEAR(_object->LocalScale().x, 1.5f, 0.01f);
    Await(sequence.AsTask());
    // Completing a fresh sequence runs its steps in order within one call. The inserted callback
    // still sees x at 10, as the first move has been carried out before it.
    build().Kill(true);
    EXPECT_THAT(_notes, ElementsAre("first", "10", "last", "first", "10", "last"));
}

TEST_F(TweenTest, ALoopingSequenceCallsBackOnceALoop) {
    Tween::Sequence(_object)
        .AppendCallback(Note("a"))
        .Append(MoveTo(10, 1s))
        .Append(MoveTo(20, 1s))
        .AppendCallback(Note("b"))
        .SetLoops(2);
    RunFor(2500ms);
    // The second loop starts again from the 0 recorded at first, not from the 20 where the first
    // loop ended.
    EXPECT_NEAR(X(), 5, 0.01f);
    RunFor(2s);
    EXPECT_THAT(_notes, ElementsAre("a", "b", "a", "b"));

    Tween::Sequence(_object).Append(MoveTo(10, 1s)).Append(MoveTo(40, 1s)).SetLoops(2, LoopType::Yoyo);
    RunFor(3500ms);
    // The way out goes 20, 10, 40. After 3.5 s the way back has half a second left, which is
    // midway between 10 and 20.
    EXPECT_NEAR(X(), 15, 0.02f);
    RunFor(1s);
    EXPECT_EQ(X(), 20);
}

TEST_F(TweenTest, CallbacksMayKillRestartAndThrow) {
    Tween slot;
    // The sequence is killed from inside its own step: the next step and OnComplete must both stay
    // unreached.
    slot = Tween::Sequence(_object)
               .AppendCallback([&] { slot.Kill(); })
               .AppendCallback(Note("unreached"))
               .OnComplete(Note("unreached"));
    Tick();
    // An exception from OnComplete is logged and must not keep OnKill from running. OnKill in turn
    // overwrites the handle of the very tween that is ending.
    slot = MoveTo(1, 0.f).OnComplete([] { throw Error("clumsy"); }).OnKill([&] { slot = MoveTo(2, 100ms); });
    RunFor(200ms);
    EXPECT_EQ(X(), 2);
    EXPECT_THAT(_notes, ElementsAre());
    EXPECT_TRUE(TestLog::TakeError("clumsy"));
}

TEST_F(TweenTest, APunchSwingsBothWaysAndReturnsExactly) {
    _object->SetLocalScale(2);
    float least = 2;
    float most = 2;
    Await(Tween::PunchScale(_object, 1, 2s, 2, 0.5f)
              .OnUpdate([&] {
                  // The extremes are gathered once per update, so they may miss the true peak
                  // slightly, hence the tolerance. The end value must be exactly 2.
                  least = std::min(least, _object->LocalScale().x);
                  most = std::max(most, _object->LocalScale().x);
              })
              .AsTask());
    EXPECT_NEAR(most, 3, 0.01f);
    EXPECT_NEAR(least, 2 - 0.75f * 0.5f, 0.01f);
    EXPECT_EQ(_object->LocalScale(), Vec3(2));
}

TEST_F(TweenTest, MovesAndFadesOnACanvas) {
    const auto image =
        Make(R"(<Canvas><Image name="Card" at="5 7" size="10 10"/></Canvas>)")->GetComponentInChildren<Image>();
    Tween::AnchoredMoveX(image, 50, 1s);
    Tween::Resize(image, {30, 20}, 1s);
    Tween::Tint(image, Colors::Coral, 1s);
    // The tweens were made for the image but are killed through its object. With true they land on
    // their end values first.
    Tween::KillAll(image->Object(), true);
    EXPECT_EQ(image->Rect().Size(), Vec2(30, 20));
    RunFor(1s);
    Await(Tween::Fade(image, 0.5f, 1s).AsTask());
    EXPECT_EQ(image->Color(), Colors::Coral.WithAlpha(0.5f));

    // The rectangle starts as a single point and grows to include each position seen. A width
    // above 15 with a strength of 12 shows movement to both sides, and the zero height shows that
    // y stays still.
    Rect swept{{50, 7}, {50, 7}};
    Await(Tween::Shake(image, {12, 0}, 1s)
              .OnUpdate([&] { swept = swept.Including(image->Rect().AnchoredPosition()); })
              .AsTask());
    EXPECT_GT(swept.Width(), 15);
    EXPECT_EQ(swept.Height(), 0);
    EXPECT_EQ(image->Rect().AnchoredPosition(), Vec2(50, 7));
}

TEST_F(TweenTest, ATemplatesAnimationRunsWhileEnabledAndLeavesNoTrace) {
    _object = Make(R"(<Object position="1 0"><TweenAnimation motion="Move" by="4 0" duration="0.5"/></Object>)");
    RunFor(1500ms);
    // The motion is relative: from 1 by 4 gives 5. Disabling the object puts back the 1 it had
    // before.
    EXPECT_NEAR(X(), 5, 0.01f);
    _object->SetActive(false);
    EXPECT_EQ(X(), 1);
    EXPECT_FALSE(_object->GetComponent<TweenAnimation>()->IsPlaying());
}

}  // namespace
}  // namespace qm
