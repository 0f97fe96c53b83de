/*
 * Builds one town score row from its template and checks what Setup writes into it and which taps
 * it reports. The fixture's constructor creates the row, and the tests then call Setup on that
 * same row repeatedly, so they also cover what a reused row must reset.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Image.h"
#include "support/WindowTest.h"
#include "ui/cells/TownScoreItemCell.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

class TownScoreRow : public WindowTest {
protected:
    TownScoreRow() {
        Show(R"(<Include template="UI/TownScore/TownScoreItemCell" name="Cell"/>)");
        _cell = Get<TownScoreItemCell>("Cell");
    }

    Handle<TownScoreItemCell> _cell;
};

TEST_F(TownScoreRow, SaysWhenAReasonHasReachedItsWeeklyCap) {
    const std::string tag = Localize("UI/TownScore/CapReachedTag");
    // Every string contains the empty string, so with an empty tag the search below would find it
    // in uncapped rows too.
    ASSERT_FALSE(tag.empty());
    // The tag appears from the cap itself upwards: 500 of 500 has it, 499 does not. A cap of -1
    // counts as no cap, although a score of 0 is above it.
    const struct {
        int Score, Cap;
        bool IsCapped;
    } cases[] = {{120, TownScoreItemCell::NoWeeklyCap, false},
                 {500, 500, true},
                 {499, 500, false},
                 {3100, 3000, true},
                 {0, -1, false}};
    for (const auto& [score, cap, isCapped] : cases) {
        _cell->Setup(nullptr, "Cats adopted", score, "", cap);
        const std::string shown = TextOf("Cell/ScoreText");
        EXPECT_TRUE(shown.starts_with("+" + std::to_string(score))) << shown;
        EXPECT_EQ(shown.find(tag) != std::string::npos, isCapped) << score << "/" << cap;
    }
}

TEST_F(TownScoreRow, ShowsWhatItIsGivenAndHidesTheGuideButtonOnEachSetup) {
    const auto icon = Sprite::Load("Art/Sprite/UI/Happiness/spr_happiness_up");
    _cell->Setup(icon, "Happier cats", 40, "Each point of happiness counts.", 3000);
    EXPECT_EQ(Get<Image>("Cell/IconImage")->Sprite(), icon);
    EXPECT_EQ(TextOf("Cell/LabelText"), "Happier cats");
    EXPECT_EQ(_cell->ReasonText(), "Each point of happiness counts.");

    _cell->SetGuideButtonVisible(true);
    Tick();
    int rowTaps = 0, guideTaps = 0;
    // Each watch counts a tap only if the row it reports is this one, so a wrong sender shows up
    // as a missing tap.
    const auto rowWatch = _cell->OnClicked.Watch([&](Handle<TownScoreItemCell> row) { rowTaps += row == _cell; });
    const auto guideWatch =
        _cell->OnGuideClicked.Watch([&](Handle<TownScoreItemCell> row) { guideTaps += row == _cell; });
    // The guide button goes first. If its tap also reached the row, the row's count would end at
    // 2.
    Tap("Cell/GuideButton");
    Tap("Cell/Row");
    EXPECT_EQ(std::pair(rowTaps, guideTaps), std::pair(1, 1));

    _cell->Setup(nullptr, "Paint", 0, "", 1000);
    // The button was made visible above, and Setup must hide it again. IsActiveSelf reads the
    // object's own flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(Named("Cell/GuideButtonRoot")->IsActiveSelf());
}

}  // namespace
}  // namespace qm
