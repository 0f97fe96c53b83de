/*
 * Checks what text widgets do to one label that also carries a link handler. The letter tests
 * measure the quads the label hands to the draw queue, before, during and after a pop, while the
 * link and sprite tests check the markup built from an id or a path and what the label makes of
 * it.
 */
#include "engine/render/draw/DrawQueue.h"
#include "engine/text/Label.h"
#include "support/CanvasTest.h"
#include "ui/widgets/text/TMPCharacterPop.h"
#include "ui/widgets/text/TMPSpriteTagResolver.h"
#include "ui/widgets/text/TmpLinkClickHandler.h"

namespace qm {
namespace {

class TextWidgetsTest : public CanvasTest {
protected:
    /// The width of each letter as it is drawn.
    static std::vector<float> LetterWidths() {
        DrawList list;
        DrawQueue::Instance().Collect(nullptr, list);
        std::vector<float> widths;
        const auto vertices = list.Vertices();
        // Each letter is four vertices, and the first and third are opposite corners, so their x
        // distance is the width. The label must be the one thing drawn, or other quads would be
        // counted as letters.
        for (size_t i = 0; i < vertices.size(); i += 4) {
            widths.push_back(vertices[i + 2].Position.x - vertices[i].Position.x);
        }
        return widths;
    }

    const Handle<SceneObject> _root = Show(R"(<Label name="Text" size="900 100"><TmpLinkClickHandler/></Label>)");
    const Handle<Label> _label = Get<Label>("Text");
};

TEST_F(TextWidgetsTest, CharactersPopInOneAfterAnother) {
    // With no text there is no letter to move, and the tween that comes back is false.
    EXPECT_FALSE(TMPCharacterPop::Play(_label, 0.05f, 0.2f, Easing::Linear));
    _label->SetText("MMMMMMMMMM");
    const std::vector<float> whole = LetterWidths();
    const Tween pop = TMPCharacterPop::Play(_label, 0.05f, 0.2f, Easing::Linear);
    // The last of ten letters starts after 9 * 0.05 = 0.45 s and takes 0.2 s, which makes 0.65 s.
    EXPECT_FLOAT_EQ(pop.Duration(), 0.65f);
    RunFor(0.2f);
    // After 0.2 s the first letter is done. The third started at 0.1 s and is halfway through, so
    // with linear easing it has half its width.
    EXPECT_NEAR(LetterWidths().at(0), whole[0], 0.1f);
    EXPECT_NEAR(LetterWidths().at(2), whole[2] / 2, 0.1f);
    pop.Kill();
    // Killing the pop halfway leaves no letter at a partial size.
    EXPECT_EQ(LetterWidths(), whole);
}

TEST_F(TextWidgetsTest, ATextThatChangesItsLengthStopsPopping) {
    _label->SetText("MM");
    const std::vector<float> whole = LetterWidths();
    _label->SetText("MMMM");
    TMPCharacterPop::Play(_label, -1, 1, Easing::Linear);
    // The pop was started for four letters and now finds two. They must come out as wide as the
    // same text measured before any pop.
    _label->SetText("MM");
    Tick(3);
    EXPECT_EQ(LetterWidths(), whole);
}

TEST_F(TextWidgetsTest, ATapOnALinkGivesItsId) {
    const auto links = Get<TmpLinkClickHandler>("Text");
    std::string clicked;
    const auto watch = links->OnLinkClicked.Watch([&](const std::string& id) { clicked += id; });
    _label->SetText("Read " + TmpLinkClickHandler::WrapAsLink("terms", "the terms") + " first");
    EXPECT_FALSE(links->EnableRaycast());
    EXPECT_TRUE(links->EnableRaycast());
    // This tap lands 400 left of the middle, off the link. Ids are appended to one string, so a
    // click from here would make it longer than a single "terms".
    Tap(Middle - Vec2(400, 0));
    Tap(Middle);
    EXPECT_EQ(clicked, "terms");
}

TEST_F(TextWidgetsTest, ALinkCannotBreakOutOfItsMarkup) {
    // The quote and the angle brackets are dropped from the id, which turns a"><b into ab. The
    // visible text keeps its quotes, since they stand outside the attribute.
    EXPECT_EQ(TmpLinkClickHandler::WrapAsLink("a\"><b", "say \"hi\""), "<link=\"ab\"><u>say \"hi\"</u></link>");
    EXPECT_EQ(TestLog::Count(LogLevel::Error), 1);
    EXPECT_TRUE(TestLog::TakeError("linkId"));
}

TEST_F(TextWidgetsTest, OnlySpritesThatExistHaveTags) {
    const std::string tag = TMPSpriteTagResolver::GetTagFromResourcePathOrEmpty("Some/Folder/Heart");
    EXPECT_EQ(tag, "<sprite=\"Heart\" index=0>");
    _label->SetText(tag);
    EXPECT_EQ(_label->Block().CharacterCount(), 1);
    // The tag is named after the last part of the path, and a path that ends in a slash has none.
    EXPECT_EQ(TMPSpriteTagResolver::GetTagFromResourcePathOrEmpty("Heart/"), "");
    EXPECT_FALSE(TMPSpriteTagResolver::TryGetTag("NoSuchSprite"));
}

}  // namespace
}  // namespace qm
