/*
 * Checks when particles are emitted, how they move and fade, and how they are drawn in the world
 * and in a canvas. Systems are built from markup and run for a set time, then either counted or
 * drawn and probed at single points. Expected colours are over a black background, so half alpha
 * shows as half brightness.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/Time.h"
#include "engine/render/ArtTest.h"

namespace qm {
namespace {

class ParticleSystemTest : public ArtTest {
protected:
    static Handle<ParticleSystem> System(std::string_view attributes, std::string_view content = "") {
        return Make(fmt::format("<ParticleSystem {}>{}</ParticleSystem>", attributes, content))
            ->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, EmissionKeepsItsSchedule) {
    // Without a loop, emission lasts one second: 10.5 gives 10, and the last case bursts at 0.5,
    // 0.7 and 0.9 but not at 1.1, so 3 times 2. The looped bursts give 3 at 0, 1 and 2 and one at
    // 0.9 and 1.9, so 11.
    const struct {
        const char* Attributes;
        const char* Content;
        int AfterTwoAndAHalfSeconds;
    } cases[] = {
        {R"(rate="10.5")", "", 10},
        {R"(rate="9" loop="true")", "", 22},
        {R"(rate="9" loop="true" startDelay="2")", "", 4},
        {R"(rate="100" loop="true" maxParticles="7")", "", 7},
        {R"(rate="9" emission="false")", "", 0},
        {R"(rate="9" playOnAwake="false")", "", 0},
        {R"(loop="true")", R"(<burst count="3"/><burst time="0.9"/>)", 11},
        {"", R"(<burst time="0.5" count="2" cycles="9" interval="0.2"/>)", 6},
    };
    for (const auto& [attributes, content, expected] : cases) {
        // A lifetime of 9 outlasts the run, so the count is everything emitted.
        const auto system = System(fmt::format(R"(lifetime="9" {})", attributes), content);
        RunFor(2.5f);
        EXPECT_EQ(system->ParticleCount(), expected) << attributes << content;
    }

    const auto warm = System(R"(rate="10" lifetime="2" loop="true" prewarm="true")");
    Tick();
    // Ten a second living two seconds make 20, there from the first frame.
    EXPECT_NEAR(warm->ParticleCount(), 20, 1);
}

TEST_F(ParticleSystemTest, StoppingReachesChildrenAndTheStopActionWaitsForThem) {
    const auto parent = System(R"(rate="60" loop="true" lifetime="0.1")",
                               R"(<ParticleSystem name="Child" rate="60" loop="true" lifetime="1"/>)");
    const auto child = parent->Object().Child(0)->GetComponent<ParticleSystem>();
    RunFor(0.5f);
    parent->Restart();
    EXPECT_EQ(child->ParticleCount(), 0);

    RunFor(0.5f);
    parent->SetStopAction(ParticleStopAction::Destroy);
    parent->Stop();
    RunFor(0.5f);
    // The parent's particles are gone after 0.1 s, but the child's last ones live a full second,
    // so the object goes only by 1.1 s.
    ASSERT_TRUE(parent);
    EXPECT_FALSE(parent->IsPlaying());
    RunFor(0.6f);
    EXPECT_FALSE(parent);
}

TEST_F(ParticleSystemTest, ATrailStaysBehindAndStartsWhereItsObjectWasPut) {
    const auto trail = System(R"(space="World" rateOverDistance="1" loop="true" colors="red" startSize="0.5")");
    // Being put here before the first frame must not count as travel; only the 3 units to -1 emit,
    // one particle each.
    trail->Object().SetPosition(Vec2(-4, 0));
    Tick();
    trail->Object().SetPosition(Vec2(-1, 0));
    Tick();
    EXPECT_EQ(trail->ParticleCount(), 3);
    Look();
    EXPECT_THAT(At(-3, 0), IsColor(Colors::Red));
    // Dots 0.5 wide sit one unit apart, so this point falls in the gap between two.
    EXPECT_THAT(At(-2.5f, 0), IsColor(Colors::Black));
}

TEST_F(ParticleSystemTest, AParticleFliesFadesAndCanBeEditedWhileTheGameIsPaused) {
    const auto system = System(R"(playOnAwake="false" unscaledTime="true" speed="4" direction="0" spread="0"
        gravity="0 -8" alphaOverLife="1 0" sizeOverLife="0:0 0.25:1" sprites="Particles/Dot")");
    // Drawn from a copy, so the shared generator stays where it was and must give the same bits at
    // the end.
    const uint64_t chance = Random(Random::Shared()).NextBits();
    Time::SetScale(0);
    system->Emit(1, {.StartSize = 2, .StartColor = Colors::Red});
    RunFor(0.5f);
    Look();
    // After 0.5 s it is at x 4 * 0.5 = 2 and y -8 * 0.25 / 2 = -1, at full size and half faded;
    // the probe is 0.6 from its centre, inside its radius of 1.
    EXPECT_THAT(At(2.6f, -1), IsColor(Color{0.5f, 0, 0}));

    system->Particles()[0].StartColor = Colors::Green.ToBytes();
    Look();
    EXPECT_THAT(At(2.6f, -1), IsColor(Color{0, 0.5f, 0}));
    EXPECT_EQ(Random::Shared().NextBits(), chance) << "effects leave the game's chance alone";
}

TEST_F(ParticleSystemTest, InACanvasItIsOrderedFadedAndMaskedLikeAGraphic) {
    Screen::SetSize({108, 192});
    const auto window = Make(R"(<Object size="400 400"><Mask/><CanvasGroup alpha="0.5"/>
        <ParticleSystem name="Glow" at="200 0" startSize="300" colors="red"><burst/></ParticleSystem>
        <Image name="Cover" at="100 100" size="60 60" color="blue"/>
    </Object>)");
    window->SetParent(Make("<Canvas/>"));
    Tick();
    const Bitmap picture = Display::Capture();
    // A pixel is ten canvas units and the centre is (54, 96), so this is 100 to the right, inside
    // the glow that spans 50 to 350.
    EXPECT_THAT(picture.At(64, 96), IsColor(Color{0.5f, 0, 0}));
    // The half-clear blue lies over the half red: 0.25 red remains under 0.5 blue.
    EXPECT_THAT(picture.At(64, 106), IsColor(Color{0.25f, 0, 0.5f}));
    // At 260 to the right the glow would still reach, but the mask ends at 200.
    EXPECT_THAT(picture.At(80, 96), IsColor(Colors::Black));
}

}  // namespace
}  // namespace qm
