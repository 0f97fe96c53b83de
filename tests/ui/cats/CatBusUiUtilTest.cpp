/*
 * Checks how a bus trip's log entries become sentences, how the package button shows the time
 * left, and which clip a cat in uniform plays. The log tests build entries in memory and compare
 * either localization keys or finished rich text, so those that read text set a language first.
 * The package tests move the fake clock and then refresh the view, or let it run, to see its text
 * and its own refresh interval change. The cat tests build a view from a template and read the
 * clip on its behaviour track.
 */
#include <gtest/gtest.h>

#include "data/savedata/PlayerSaveData.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "logic/GameLogic.h"
#include "support/SaveTest.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/bus/CatBusTypes.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/CatBusViews.h"
#include "ui/cats/UICatSpine.h"

namespace qm {
namespace {

class CatBusTripLogTest : public SaveTest {
protected:
    // Builds an entry around a fresh cat record, so renaming one entry's cat can't touch
    // another's. The colour and the amount matter only to flower entries, and the others leave
    // them at their defaults.
    static CatBusTripLogEntry Entry(CatBusTripLogKind kind, std::string name, int seed = 0,
                                    FlowerColor color = FlowerColor::Red, int amount = 0) {
        auto cat = std::make_shared<CatSaveRecord>(1000);
        cat->CatName = std::move(name);
        return {.Kind = kind, .Cat = cat, .FlowerColor = color, .FlowerAmount = amount, .VariantSeed = seed};
    }
    // Repeats the choice of a sentence from the outside: the sign bit is masked off, then the seed
    // wraps round the number of terms. It needs a kind that has terms, since an empty list would
    // mean a modulo by zero.
    static std::string_view TermOf(const CatBusTripLogEntry& entry) {
        const auto terms = CatBusUiUtil::ResolveTripLogTerms(entry);
        return terms[static_cast<std::size_t>(entry.VariantSeed & 0x7FFFFFFF) % terms.size()];
    }
};

TEST_F(CatBusTripLogTest, ASeedPicksItsSentenceWithTheSignBitCleared) {
    using enum CatBusTripLogKind;
    // Masking is not the same as taking the absolute value: -2 becomes 2147483646, which leaves 0
    // over three tangled sentences and so gives the first, while 2 gives the third.
    EXPECT_EQ(TermOf(Entry(Tangled, "Mimi", -2)), "UI/CatBus/Trip/Log/Tangled/1");
    EXPECT_EQ(TermOf(Entry(Tangled, "Mimi", 2)), "UI/CatBus/Trip/Log/Tangled/3");
    // -1 becomes 2147483647, which leaves 7 over the ten flavour sentences, hence number 8, as the
    // terms count from 1.
    EXPECT_EQ(TermOf(Entry(Flavor, "Mimi", -1)), "UI/CatBus/Trip/Log/Flavor/8");
    EXPECT_EQ(TermOf(Entry(FlowerFound, "Mimi", 1, static_cast<FlowerColor>(7))), "UI/CatBus/Trip/Log/Flower/Red/2")
        << "an unknown colour falls back on red";
    EXPECT_EQ(CatBusUiUtil::ResolveFlowerAmountTerm(static_cast<FlowerColor>(7)),
              "UI/CatBus/Trip/Log/Flower/Red/Amount");
    // An unknown kind has no terms at all, so it is asked for directly and not through TermOf. Its
    // formatted line is empty text, not an error.
    EXPECT_TRUE(CatBusUiUtil::ResolveTripLogTerms(Entry(static_cast<CatBusTripLogKind>(9), "Mimi")).empty());
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(static_cast<CatBusTripLogKind>(9), "Mimi")), "");
}

TEST_F(CatBusTripLogTest, ANameColoursItsLineAndTheFlowersTheirs) {
    Localization::SetLanguage("English");
    // The name and the flowers are separate spans with their own colours. The amount and its noun
    // are joined by a no-break space, so a line can't wrap between "3" and "yellow".
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(CatBusTripLogKind::FlowerFound, "Mimi", 1, FlowerColor::Yellow, 3)),
              "<color=#5064E7>Mimi</color> talked a bee out of <color=#D000FF>3\u00A0yellow flowers</color>!");
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(CatBusTripLogKind::Tangled, "Mimi", 0)),
              "<color=#FF3D00>Mimi chased a loose thread and got all tangled up!</color>")
        << "a tangled sentence is one span, its name uncoloured";
    EXPECT_EQ(CatBusUiUtil::Colorize("", "#5064E7"), "") << "an empty name is not wrapped";
}

TEST_F(CatBusTripLogTest, ATypedNameShowsAsTypedAndTakesItsParticlesFromItsOwnLetters) {
    Localization::SetLanguage("English");
    // A "<" typed in a name comes out as "<lt>" while ">" stays, so the name's own "</color>" is
    // drawn as text and can't close the span around it early.
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(CatBusTripLogKind::Flavor, "<b>Bo</color>", 0)),
              "<color=#5064E7><lt>b>Bo<lt>/color></color> has claimed the window seat.");
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(CatBusTripLogKind::Tangled, "<size=90>", 0)),
              "<color=#FF3D00><lt>size=90> chased a loose thread and got all tangled up!</color>");

    // The Korean subject particle depends on the last letter before it: 이 after a final consonant,
    // as in 달, and 가 after a vowel, as in 나비. Reading the closing colour tag in place of the name
    // would pick it wrongly.
    Localization::SetLanguage("Korean");
    // The coloured name ends in a tag; the name itself in a final consonant.
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(CatBusTripLogKind::Flavor, "<달", 0)),
              "<color=#5064E7><lt>달</color>이 창가 자리를 차지했어요.");
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(Entry(CatBusTripLogKind::Tangled, "<나비", 0)),
              "<color=#FF3D00><lt>나비가 풀린 실을 쫓다가 온몸이 엉켜 버렸어요!</color>");
}

/// Two flavour entries that draw the same sentence: the later tells the next one, so "ate the picnic before the first
/// stop" is told once a trip; the lines before it keep theirs however much of the trip has been revealed.
TEST_F(CatBusTripLogTest, ATripTellsEachSentenceOnceWhileItsKindHasOthersLeft) {
    Localization::SetLanguage("English");
    using enum CatBusTripLogKind;
    // With ten flavour sentences, seeds 3 and 13 both point at index 3. With three tangled ones,
    // seeds 1 and 4 both point at index 1.
    const std::vector entries{Entry(Flavor, "Clove", 3), Entry(Tangled, "Dot", 1), Entry(Flavor, "Clove", 13),
                              Entry(Flavor, "Elm", 4),   Entry(Tangled, "Gus", 4), Entry(Flavor, "Ash", 3)};
    // Traced through: the second Clove finds 3 told and takes 4, Elm's own 4 is now gone so it
    // takes 5, and Ash passes 3, 4 and 5 to reach 6. Gus moves from 1 to 2, as told sentences are
    // kept apart by kind.
    const std::vector<std::string> lines = CatBusUiUtil::FormatTripLog(entries);
    ASSERT_EQ(lines.size(), entries.size());
    EXPECT_EQ(lines[0], CatBusUiUtil::FormatTripLog(entries[0]));
    EXPECT_EQ(lines[2], CatBusUiUtil::FormatTripLog(Entry(Flavor, "Clove", 4))) << "its own was told: the next one";
    EXPECT_EQ(lines[3], CatBusUiUtil::FormatTripLog(Entry(Flavor, "Elm", 5))) << "the next after that";
    EXPECT_EQ(lines[4], CatBusUiUtil::FormatTripLog(Entry(Tangled, "Gus", 2)));
    EXPECT_EQ(lines[5], CatBusUiUtil::FormatTripLog(Entry(Flavor, "Ash", 6)));
    // Formatting only the first three entries must give the same three lines, so a choice may
    // depend on earlier entries but not on later ones.
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(std::span(entries).first(3)), std::vector(lines.begin(), lines.begin() + 3));

    // Three tangled sentences: a fourth tangled cat tells one again, its own.
    const std::vector tangled{Entry(Tangled, "A", 0), Entry(Tangled, "B", 0), Entry(Tangled, "C", 0),
                              Entry(Tangled, "D", 0)};
    EXPECT_EQ(CatBusUiUtil::FormatTripLog(tangled).back(), CatBusUiUtil::FormatTripLog(tangled.back()));
}

// Member initialisers run before the constructor's body, so the view is made before this
// Initialize call, and Dispose runs while the handle to it is still held.
class CatBusPackageViewTest : public SaveTest {
protected:
    CatBusPackageViewTest() { GameLogic::Initialize(); }
    ~CatBusPackageViewTest() override { GameLogic::Dispose(); }

    Handle<CatBusPackageButtonView> View = Make(R"(
        <CatBusPackageButtonView>
          <Object name="InactiveStateRoot"/>
          <Object name="ActiveStateRoot"><Label name="RemainingText"/></Object>
        </CatBusPackageButtonView>)")
                                               ->GetComponent<CatBusPackageButtonView>();
    // Reads the object's own flag, so the answer doesn't depend on whether its parents are active.
    bool ShowsActive() const { return View->Object().Find("ActiveStateRoot")->IsActiveSelf(); }
    bool ShowsInactive() const { return View->Object().Find("InactiveStateRoot")->IsActiveSelf(); }
    std::string Remaining() const {
        return View->Object().Find("ActiveStateRoot/RemainingText")->GetComponent<Label>()->Text();
    }
};

TEST_F(CatBusPackageViewTest, ItTicksEverySecondInThePassesLastHourAndEveryMinuteOtherwise) {
    EXPECT_TRUE(ShowsInactive());
    EXPECT_FALSE(ShowsActive());
    EXPECT_EQ(View->RefreshIntervalSec(), CatBusPackageButtonView::CoarseRefreshIntervalSec);

    // One unit of the package lasts 86400 seconds, so this step leaves exactly 3600. That is still
    // the coarse interval: the clock interval starts below an hour, not at it.
    GameLogic::CatBus().ExtendPackage(Save(), 1, CatBusClock::NowEpochSeconds());
    Clock::Advance(TimeSpan::FromSeconds(86400 - 3600));
    View->Refresh();
    EXPECT_TRUE(ShowsActive());
    EXPECT_FALSE(ShowsInactive());
    EXPECT_EQ(View->RefreshIntervalSec(), CatBusPackageButtonView::CoarseRefreshIntervalSec) << "3600 s left";

    Clock::Advance(TimeSpan::FromSeconds(1));
    View->Refresh();
    EXPECT_EQ(Remaining(), "59:59");
    EXPECT_EQ(View->RefreshIntervalSec(), CatBusPackageButtonView::ClockRefreshIntervalSec);
    // The step takes 3599 seconds down to 3597 and the run takes about one more, which gives
    // 59:56. Refresh isn't called here, so the text can only change if the view refreshes itself
    // at the finer interval.
    Clock::Advance(TimeSpan::FromSeconds(2));
    RunFor(1.05f);
    EXPECT_EQ(Remaining(), "59:56") << "it keeps itself current";

    // Less than an hour was left, so this goes past the end of the package, and the view must drop
    // both the active state and the fast interval.
    Clock::Advance(TimeSpan::FromSeconds(3600));
    View->Refresh();
    EXPECT_TRUE(ShowsInactive());
    EXPECT_FALSE(ShowsActive());
    EXPECT_EQ(View->RefreshIntervalSec(), CatBusPackageButtonView::CoarseRefreshIntervalSec);
}

TEST_F(CatBusPackageViewTest, AUniformCatNeedsAKindAndSitsUnlessItsTemplateSaysOtherwise) {
    const auto viewOf = [&](std::string_view catId) {
        return Make(fmt::format(R"(<Cat><CatBusUniformCatView catId="{}"/></Cat>)", catId))
            ->GetComponent<CatBusUniformCatView>();
    };
    EXPECT_FALSE(viewOf("0")->IsApplied()) << "no kind, nothing drawn";

    // The template names a clip here, and it must win over the default sit loop. The track entry
    // and its clip are asserted before use, because an empty track would otherwise be
    // dereferenced.
    const auto struggling = Make(R"(
        <Cat><CatBusUniformCatView catId="1002" behaviorAnimation="behavior@struggle_loop"/></Cat>)");
    ASSERT_TRUE(struggling->GetComponent<CatBusUniformCatView>()->IsApplied());
    const auto body = struggling->GetComponent<UICatSpine>()->Graphic()->State()->Current(CatBusUiUtil::BehaviorTrack);
    ASSERT_TRUE(body && body->Clip);
    EXPECT_EQ(body->Clip->Name, "behavior@struggle_loop");

    const auto sitting = viewOf("1000");
    ASSERT_TRUE(sitting->IsApplied());
    const auto pose = sitting->GetComponent<UICatSpine>()->Graphic()->State()->Current(CatBusUiUtil::BehaviorTrack);
    ASSERT_TRUE(pose && pose->Clip);
    EXPECT_EQ(pose->Clip->Name, CatBusUiUtil::BehaviorSitAnimation) << "the sit loop when the template names none";
}

}  // namespace
}  // namespace qm
