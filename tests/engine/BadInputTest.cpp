/*
 * Feeds the engine broken skeletons, wrong names and malformed text, and checks that it reports or
 * draws them and carries on. The fixture supplies a camera and two skeleton resources that the
 * scenes refer to by name. Each case builds its object, runs frames and captures the screen, so
 * that loading, updating and drawing all meet the bad input.
 */
#include <gtest/gtest.h>

#include "engine/render/view/Display.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/ShapedText.h"
#include "engine/text/WorldLabel.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

// A designer's mistake or a player's strange name may cost a picture, never the game.
class BadInputTest : public EngineTest {
protected:
    BadInputTest() {
        Make(R"(<Camera orthographicSize="4.8" position="0 0 -10"/>)");
        // The bad clip stands on the third line of the file, which is why the log is expected to
        // name Broken.skel:3.
        AddResource("Broken.skel", "bone root\nslot root\nclip wave 1; root spin 3\n");
        AddResource("Plain.skel", "bone root\nslot root\nclip wave 1; root y wave 3\n");
    }
};

TEST_F(BadInputTest, IsLoggedOrShownAsWrittenAndEverythingElseGoesOn) {
    const struct {
        const char* Xml;
        const char* Logged;
    } cases[] = {
        {R"(<SkeletonAnimation skeleton="Broken" animation="wave"/>)", "Broken.skel:3"},
        {R"(<Canvas><SkeletonGraphic skeleton="Broken" animation="wave"/></Canvas>)", "skeleton=\"Broken\""},
        {R"(<SkeletonAnimation skeleton="Plain" animation="dance" skin="spotted"/>)", "The skeleton has no"},
        {R"(<Canvas><SkeletonGraphic skeleton="Missing"/></Canvas>)", "Missing"},
        {R"(<Object><Label text="no canvas"/></Object>)", ""},
    };
    for (const auto& [xml, logged] : cases) {
        const auto object = Make(xml);
        Tick(3);
        Display::Capture();
        // An entry with an empty expected text skips the look into the log.
        if (*logged) EXPECT_TRUE(TestLog::TakeError(logged)) << xml;
        // Removed at once, so that the next case draws and logs without this object in the scene.
        object->DestroyNow();
    }
    // Whatever came before, the next thing still plays.
    const auto plain = Make(R"(<SkeletonAnimation skeleton="Plain" animation="wave"/>)");
    Tick();
    EXPECT_GT(plain->GetComponent<SkeletonAnimation>()->State()->Current(0)->TrackTime, 0);
}

TEST_F(BadInputTest, BrokenTextShowsEveryCharacterWithAGlyphOfItsOwn) {
    using namespace std::string_view_literals;
    const auto label = Make(R"(<WorldLabel fontSize="120" color="white"/>)")->GetComponent<WorldLabel>();
    // The sv suffix keeps the length of each literal, so the text after the NUL reaches the label.
    // The first three hold bytes that can't occur in UTF-8, a sequence cut short, and an encoded
    // surrogate.
    for (const std::string_view text :
         {"\xFF\xFE"sv, "a\xE2\x82"sv, "\xED\xA0\x80 half"sv, "nul\0after"sv, "<size=50%>open"sv, "</u>closed</size>"sv,
          "<sprite=>x"sv, "<<<>>>"sv, "<link=\"never closed>x"sv}) {
        label->SetText(std::string(text));
        Tick();
        const Bitmap screen = Display::Capture();
        // Counts pixels of exactly the label's white, so half-covered edges add nothing.
        int lit = 0;
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) lit += screen.At(x, y) == Colors::White.ToBytes();
        }
        EXPECT_GT(lit, 200) << text;
        // An invalid byte shows as the replacement mark, drawn from a font that has it rather than as an empty box.
        const ShapedText shaped(Markup::Parse(text, 120));
        // Glyph 0 is the one a font draws for a character it lacks.
        for (const ShapedGlyph& glyph : shaped.Glyphs()) {
            EXPECT_NE(glyph.Id, 0u) << text << " " << glyph.Character;
        }
    }
}

}  // namespace
}  // namespace qm
