/*
 * Drives buttons, toggles, sliders, scroll views and text fields the way a finger or a keyboard
 * would, and checks what they show and report. Each fixture builds its controls from markup, keeps
 * handles to them, and counts events with EventCounter members. A test then feeds presses, drags,
 * wheel turns or edits, lets frames pass, and reads back positions, values and counts. Expected
 * places follow from a canvas of 1080 by 1920 with its origin at the bottom left.
 */
#include "core/text/Unicode.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/text/Label.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

class ButtonTest : public CanvasTest {
protected:
    // Members are initialised in the order they are declared, so the markup has to be shown before
    // the button is looked up, and the button found before its clicks are counted.
    const Handle<SceneObject> _root = Show(R"(
        <CanvasGroup name="Window">
          <Button name="Ok" size="400 200"><Image name="Face" margin="0 0 0 10"/></Button>
          <Image name="Cover" anchor="stretch" active="false"/>
        </CanvasGroup>)");
    const Handle<Button> _button = Get<Button>("Ok");
    EventCounter _clicks{_button->OnClick};
};

// The face sinks by the 10 units of its bottom margin. Leaving the button lets the face rise but
// does not end the press, so coming back before lifting still clicks.
TEST_F(ButtonTest, SinksUnderTheFingerAndClicksOnlyWhenItIsLiftedThere) {
    const float rest = CenterOf("Face").y;
    Press(Middle);
    EXPECT_EQ(CenterOf("Face").y, rest - 10);
    MoveTo({0, 0});
    EXPECT_EQ(CenterOf("Face").y, rest);
    Release();
    EXPECT_EQ(_clicks.Count, 0);

    Press(Middle);
    MoveTo({0, 0});
    MoveTo(Middle + Vec2(100, 0));
    EXPECT_TRUE(_button->IsHeld());
    Release();
    EXPECT_EQ(_clicks.Count, 1);
    EXPECT_EQ(CenterOf("Face").y, rest);

    // A cancelled touch ends the press without a click, although the finger never left the button.
    Press(Middle);
    InputFeed::CancelTouches();
    Tick();
    EXPECT_EQ(_clicks.Count, 1);
    EXPECT_FALSE(_button->IsHeld());
}

// Each switch is thrown while the finger is down. The single click expected per pass must come
// from the last tap, so neither the interrupted press nor the tap on the blocked button may have
// counted.
TEST_F(ButtonTest, EveryWayOfBlockingItAlsoHoldsInTheMiddleOfAPress) {
    const std::function<void(bool)> switches[] = {
        [&](bool on) { _button->SetInteractable(on); },
        [&](bool on) { _button->Object().SetActive(on); },
        [&](bool on) { Get<CanvasGroup>("Window")->SetInteractable(on); },
        [&](bool on) { _root->GetComponent<Canvas>()->SetAcceptsInput(on); },
        [&](bool on) { Named("Cover")->SetActive(!on); },
    };
    for (const auto& allow : switches) {
        _clicks.Count = 0;
        Press(Middle);
        allow(false);
        Release();
        Tap(Middle);
        EXPECT_FALSE(_button->IsHeld());
        allow(true);
        Tap(Middle);
        EXPECT_EQ(_clicks.Count, 1) << "switch " << &allow - switches;
    }
}

// Refusing input does not open the canvas to what lies behind it. The button spans 340 to 740 by
// 860 to 1060, so the middle is over UI and (5, 5) is not.
TEST_F(ButtonTest, ABlockedCanvasStillCoversTheWorld) {
    _root->GetComponent<Canvas>()->SetAcceptsInput(false);
    EXPECT_TRUE(UIRaycast::IsOverUI(Middle));
    EXPECT_FALSE(UIRaycast::IsOverUI({5, 5}));
}

// The click destroys the whole canvas and then throws, while the other finger is still down.
// Moving and lifting that finger afterwards must cope with a button that is gone, and the
// exception has to end up in the log.
TEST_F(ButtonTest, SurvivesHandlersThatThrowOrDestroy) {
    const auto failing = _button->OnClick.Watch([&] {
        _root->DestroyNow();
        throw Error("broken handler");
    });
    Press(Middle, 1);
    Press(Middle);
    Release(1);
    MoveTo({0, 0});
    Release();
    EXPECT_EQ(_clicks.Count, 1);
    EXPECT_TRUE(TestLog::TakeError("broken handler"));
}

using ControlsTest = CanvasTest;

// Only the tap counts as a change: setting the value it already has reports nothing, and
// SetIsOnWithoutNotify is silent even though it flips the toggle.
TEST_F(ControlsTest, AToggleFlipsAndShowsItsMark) {
    Show(R"(<Toggle name="Box" size="100"><Image name="OnMark" size="50"/></Toggle>)");
    EventCounter changes(Get<Toggle>("Box")->OnValueChanged);
    EXPECT_FALSE(Named("OnMark")->IsActive());
    Tap("Box");
    EXPECT_TRUE(Named("OnMark")->IsActive());
    Get<Toggle>("Box")->SetIsOn(true);
    Get<Toggle>("Box")->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.Count, 1);
}

// 290 of 1000 units gives 10 + 0.29 * 10 = 12.9, rounded to 13. Fill and knob follow the rounded
// value, so the fill ends at 300 and the 80-wide knob starts at 260. Past the end, and far above
// the slider, the value stops at 20.
TEST_F(ControlsTest, ASliderFollowsTheFingerWithinItsRange) {
    Show(R"(<Slider name="Volume" anchor="bottom-left" size="1000 100" min="10" max="20" wholeNumbers="true">
              <Image name="Fill" anchor="stretch"/><Image name="Knob" size="80"/>
            </Slider>)");
    Press({290, 50});
    EXPECT_EQ(Get<Slider>("Volume")->Value(), 13);
    EXPECT_TRUE(IsAt("Fill", {0, 0}, {300, 100}));
    EXPECT_TRUE(IsAt("Knob", {260, 10}, {80, 80}));
    MoveTo({1070, 900});
    EXPECT_EQ(Get<Slider>("Volume")->Value(), 20);
}

/// A window 1000 high onto content 3000 high, whose first row scrolls sideways.
class ScrollViewTest : public CanvasTest {
protected:
    // The content hangs from the top, so a positive y means it has moved up and the view shows
    // what lies further down.
    float Scrolled() const { return _list->Content()->AnchoredPosition().y; }

    // The strip's 300 and the row's 2700 make 3000, which leaves 2000 to scroll in a window of
    // 1000.
    const Handle<SceneObject> _root = Show(R"(
        <ScrollView name="List" size="1000">
          <Column name="Content" anchor="top" size="fill auto">
            <ScrollView name="Strip" size="fill 300" axis="Horizontal">
              <Object name="Content" anchor="left" size="2000 fill"/>
            </ScrollView>
            <Button name="Row" size="fill 2700"/>
          </Column>
        </ScrollView>)");
    const Handle<ScrollView> _list = Get<ScrollView>("List");
    EventCounter _clicks{Get<Button>("Row")->OnClick};
};

// A drag of 4 units each way is still a tap. One of 200 scrolls by the full 200, drops its
// sideways part and lets go of the button.
TEST_F(ScrollViewTest, ADragScrollsInsteadOfClickingAndAFlingCoasts) {
    Drag(Middle, {4, 4});
    Release();
    EXPECT_EQ(_clicks.Count, 1);

    Drag(Middle, {30, 200});
    EXPECT_FALSE(Get<Button>("Row")->IsHeld());
    EXPECT_EQ(_list->Content()->AnchoredPosition(), Vec2(0, 200));
    Release();
    Tick(10);
    EXPECT_GT(Scrolled(), 400);

    // A tap on a coasting list only stops it: the position freezes and the row gets no click.
    Tap(Middle);
    const float caughtAt = Scrolled();
    RunFor(1);
    EXPECT_EQ(Scrolled(), caughtAt);
    EXPECT_EQ(_clicks.Count, 1);
}

// Past the end the content moves by less than the finger does, between 50 and 250 for 400, and
// returns over several frames, not at once.
TEST_F(ScrollViewTest, ItResistsPastItsEndsAndSpringsBack) {
    Drag(Middle, {0, -400});
    EXPECT_LT(Scrolled(), -50);
    EXPECT_GT(Scrolled(), -250);
    Release();
    Tick(2);
    EXPECT_LT(Scrolled(), -20);
    RunFor(1);
    EXPECT_NEAR(Scrolled(), 0, 0.01f);

    Drag(Middle, {0, 900}, 3);
    Release();
    RunFor(4);
    EXPECT_NEAR(Scrolled(), 2000, 0.01f);
    // Once at rest at the end, the view must stop reporting changes.
    EventCounter moves(_list->OnValueChanged);
    RunFor(1);
    EXPECT_EQ(moves.Count, 0);
}

// The second of holding still uses up the drag's speed, so the strip stays at 200 of its 1000
// units of travel, which is 0.2. A mostly vertical drag begun on the strip goes to the outer list
// instead.
TEST_F(ScrollViewTest, NestedViewsEachTakeTheirOwnDirection) {
    Drag(CenterOf("Strip"), {-200, 20});
    RunFor(1);
    Release();
    EXPECT_NEAR(Get<ScrollView>("Strip")->HorizontalNormalizedPosition(), 0.2f, 0.001f);
    EXPECT_EQ(Scrolled(), 0);
    Drag(CenterOf("Strip"), {20, 200});
    EXPECT_EQ(Scrolled(), 200);
}

// A wheel turn that the list uses is hidden from Input::Wheel. The point (10, 10) lies outside the
// list, so its turn gets through.
TEST_F(ScrollViewTest, TheWheelScrollsOverItAndIsAPinchElsewhere) {
    WaitUntilTakenAt(Middle);
    InputFeed::Wheel(Middle, -100);
    Tick();
    EXPECT_EQ(_list->VerticalNormalizedPosition(), 0);
    EXPECT_EQ(Input::Wheel(), 0);
    InputFeed::Wheel({10, 10}, 2);
    Tick();
    EXPECT_EQ(Input::Wheel(), 2);
}

// No frame passes between the new height and the scroll, so the setter must work with the new
// layout. Content of 5000 leaves 4000 to scroll, and 0.25 up from the bottom is 3000 down from the
// top. Content shorter than the window reads as position 1.
TEST_F(ScrollViewTest, PositionsFollowContentThatHasJustChanged) {
    _root->SetLocalScale(0);
    Get<UIRect>("Row")->SetHeight(4700);
    _list->SetVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(Scrolled(), 3000);
    Named("Row")->SetActive(false);
    Tick();
    EXPECT_EQ(Scrolled(), 0);
    EXPECT_EQ(_list->VerticalNormalizedPosition(), 1);
}

class TextFieldTest : public CanvasTest {
protected:
    using enum TextEdit::Action;

    // Queues the whole batch before a single frame, so that edits arriving together are covered
    // too.
    void Edit(std::initializer_list<TextEdit> edits) {
        for (const TextEdit& edit : edits) InputFeed::Edit(edit);
        Tick();
    }

    const Handle<SceneObject> _root = Show(R"(
        <TextField name="Name" size="800 120" limit="6">
          <Label name="Text" margin="20"/><Label name="Placeholder" margin="20"/>
        </TextField>)");
    const Handle<TextField> _field = Get<TextField>("Name");
};

TEST_F(TextFieldTest, TakesKeysOnlyWhileFocusedAndEditsWholeCharacters) {
    Edit({{Insert, "no"}});
    EXPECT_TRUE(Named("Placeholder")->IsActive());
    Tap("Name");
    EXPECT_TRUE(Input::TypingArea());
    // Left and Backspace remove 비, Home and Delete remove the a, and Right puts the caret after 나,
    // where the tag goes in as plain characters.
    Edit({{Insert, "a나비c"}, {Left}, {Backspace}, {Home}, {Delete}, {Right}, {Insert, "<u>"}});
    EXPECT_EQ(_field->Text(), "나<u>c");
    EXPECT_FALSE(Get<Label>("Text")->IsRichText());

    Tap(Middle - Vec2(350, 0));
    Edit({{Insert, "!"}});
    EXPECT_EQ(_field->Text(), "!나<u>c");

    EventCounter submits(_field->OnSubmit);
    // Submitting gives up the focus, so the Backspace behind it in the same batch changes nothing.
    Edit({{Submit}, {Backspace}});
    EXPECT_EQ(submits.Count, 1);
    EXPECT_EQ(_field->Text(), "!나<u>c");
    EXPECT_FALSE(Input::TypingArea());
}

TEST_F(TextFieldTest, AWholeSelectionIsReplacedByTypingAndEndsAtAnEditingKey) {
    _field->SetText("Marm");
    _field->SetSelectsAllOnFocus(true);
    Tap(Middle);
    const auto isSelectionShown = [] { return Get<Image>("Selection")->IsEnabled(); };
    EXPECT_TRUE(isSelectionShown());
    Edit({{Insert, "Bis"}});
    EXPECT_EQ(_field->Text(), "Bis");
    EXPECT_FALSE(isSelectionShown());

    _field->SelectAll();
    Edit({{Compose, "ㄴ"}, {Insert, "나"}});
    EXPECT_EQ(_field->Text(), "나");
    _field->SelectAll();
    Edit({{Backspace}});
    EXPECT_EQ(_field->Text(), "");
    Edit({{Insert, "abc"}});
    _field->SelectAll();
    // Left drops the selection and puts the caret at its start, so the text is kept and "<" lands
    // in front of it.
    Edit({{Left}, {Insert, "<"}, {End}, {Insert, ">"}});
    EXPECT_EQ(_field->Text(), "<abc>");
}

TEST_F(TextFieldTest, PastedTextPassesTheFilterAndTheLimit) {
    _field->SetFilter([](char32_t character) { return !IsDigit(character); });
    _field->Focus();
    // The literal is split because b, c, d and e are hex digits and would otherwise be read as
    // part of the \xFF escape.
    Edit({{Insert,
           "a1\n\xFF"
           "bcde🐈"}});
    EXPECT_EQ(_field->Text(), "abcde");
    // The filter runs before the limit: the two digits use up none of the six characters, and the
    // space does.
    _field->SetText("12 whiskers");
    EXPECT_EQ(_field->Text(), " whisk");
}

TEST_F(TextFieldTest, ACompositionShowsAtOnceAndCountsWhenItEnds) {
    _field->Focus();
    // The last Backspace comes during a composition and must not eat the 나 already entered. Text()
    // leaves the unfinished 비 out while the label shows it, and losing the focus enters it.
    Edit({{Compose, "ㄴ"}, {Compose, "나"}, {Insert, "나"}, {Compose, "비"}, {Backspace}});
    EXPECT_EQ(_field->Text(), "나");
    EXPECT_EQ(Get<Label>("Text")->Text(), "나비");
    Press({10, 10});
    EXPECT_FALSE(_field->IsFocused());
    EXPECT_EQ(_field->Text(), "나비");
}

TEST_F(TextFieldTest, TheTypingAreaFollowsTheFieldWhenTheWindowIsResized) {
    _field->Focus();
    Tick();
    const Rect before = *Input::TypingArea();
    Screen::SetSize({720, 960});
    Tick();
    ASSERT_TRUE(Input::TypingArea());
    EXPECT_NE(*Input::TypingArea(), before);
    EXPECT_EQ(*Input::TypingArea(), _field->Rect().ScreenBounds());
}

// A second finger reaches no control, so it takes no field's focus away; a first finger elsewhere does.
TEST_F(TextFieldTest, OnlyAFirstFingerElsewhereLeavesTheField) {
    Tap("Name");
    ASSERT_TRUE(_field->IsFocused());
    Press(CenterOf("Name"));
    PressNow(Vec2(20, 20), 1);
    EXPECT_TRUE(_field->IsFocused()) << "a second finger";
    Release(1);
    Release();
    RunFor(0.6f);
    Tap(Vec2(20, 20));
    EXPECT_FALSE(_field->IsFocused());
}

TEST_F(TextFieldTest, BackLeavesTheFieldAndNothingElse) {
    _field->Focus();
    InputFeed::Back();
    Tick();
    EXPECT_FALSE(_field->IsFocused());
    EXPECT_FALSE(Input::BackPressed());
    // Destroying a focused field must clear the typing area at once, without waiting for a frame.
    _field->Focus();
    _root->DestroyNow();
    EXPECT_FALSE(Input::TypingArea());
}

}  // namespace
}  // namespace qm
