/*
 * Connects a text editor to the keyboard, to touches and to the label that draws it. Focusing a
 * field makes the previous one leave. While focused, each update deals with a back press and a
 * lost right to interact, then applies the keyboard's edits, and then looks for a press elsewhere.
 * Edits are drawn by `Show` before `Announce` compares the text with an earlier copy and tells
 * subscribers.
 */
#include "engine/canvas/controls/TextField.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(TextField);

namespace {

constexpr float CaretWidth = 4;
constexpr double BlinkPeriod = 1;
/// Sky, thin enough for the text to read through it.
constexpr Color SelectionColor = Color::FromHex(0x8FC7E8).WithAlpha(0.45f);

// It is not reset when a field leaves; calling `Blur` again on that field returns at once.
ProcessState<Handle<TextField>> focusedField;

}  // namespace

void TextField::SetText(std::string_view text) {
    // `Text()` is a reference to the editor's own string, so the old text must be copied before it
    // changes.
    const std::string before = Text();
    SetTextWithoutNotify(text);
    Announce(before);
}

void TextField::SetTextWithoutNotify(std::string_view text) {
    _editor.SetText(text);
    Show();
}

void TextField::SetCharacterLimit(int limit) {
    // Text cut by a lower limit is redrawn, but `OnValueChanged` is not raised.
    _editor.SetLimit(_limit = limit);
    Show();
}

void TextField::Focus() {
    if (_isFocused || !IsActiveAndEnabled()) return;
    // `Blur` clears the typing area, so the other field must leave before this one sets its own.
    if (*focusedField) (*focusedField)->Blur();
    *focusedField = this;
    _isFocused = true;
    Input::SetTypingArea(Rect().ScreenBounds());
    Show();
}

void TextField::SelectAll() {
    Focus();
    // `Focus` does nothing on an inactive field, and then the selection must not change either.
    if (!_isFocused) return;
    _editor.SelectAll();
    Show();
}

void TextField::Blur() {
    // The flag falls before any event is raised, so a subscriber that calls `Blur` again does not
    // end the edit twice.
    if (!std::exchange(_isFocused, false)) return;
    Input::SetTypingArea(std::nullopt);
    const std::string before = Text();
    // An unfinished composition is kept, and announced as a change before `OnEndEdit`.
    _editor.FinishComposing();
    if (_editor.HasSelection()) _editor.MoveCaret(_editor.Selection().second);
    Show();
    Announce(before);
    OnEndEdit.Raise(Text());
}

void TextField::OnPointerClick(PointerEvent& event) {
    if (!CanInteract()) return;
    if (!_isFocused && _selectsAllOnFocus) return SelectAll();
    // During a composition the label holds more than `Text()`, so an offset in it would not fit
    // the text; the caret then stays where it is.
    if (_label && _editor.Shown() == Text()) {
        _editor.MoveCaret(_label->Block().OffsetAt(_label->Rect().ScreenToLocal(event.Position)));
    }
    Focus();
    // `Focus` returns early if the field already had focus, so the moved caret has to be drawn
    // here.
    Show();
}

void TextField::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Required("_text", _label);
    fields.Optional("_placeholder", _placeholder);
    fields.Optional("_caret", _caret);
    fields.Value("_limit", _limit);
}

void TextField::OnLoaded() {
    Selectable::OnLoaded();
    // `Bind` fills only `_limit`; the editor learns of it here.
    _editor.SetLimit(_limit);
}

void TextField::Awake() {
    Selectable::Awake();
    if (!_label) return;
    _label->SetWrap(false);
    if (!_caret) {
        _caret = SceneObject::Create("Caret", _label)->AddComponent<Image>();
        _caret->SetColor(_label->Color());
        _caret->SetRaycastTarget(false);
    }
    _selection = SceneObject::Create("Selection", _label)->AddComponent<Image>();
    _selection->SetColor(SelectionColor);
    _selection->SetRaycastTarget(false);
    Show();
}

void TextField::OnDisable() {
    Selectable::OnDisable();
    Blur();
}

void TextField::Update() {
    if (!_isFocused) return;
    if (Input::BackPressed()) {
        Input::ConsumeBack();
        return Blur();
    }
    if (!CanInteract()) return Blur();

    ReadKeyboard();
    // Submit or a subscriber may have ended the focus, and the typing area must not be set again
    // after that.
    if (!_isFocused) return;
    if (WasPressedElsewhere()) return Blur();
    // The field moves when the window is resized, and the input method's box should stay beside it.
    Input::SetTypingArea(Rect().ScreenBounds());
    PlaceCaret();
}

void TextField::ReadKeyboard() {
    for (const TextEdit& edit : Input::TextEdits()) {
        // A subscriber to the previous edit may have taken the focus away; the remaining edits are
        // then dropped.
        if (!_isFocused) return;
        if (edit.Kind == TextEdit::Action::Submit) {
            // Leaving first takes in any composition, so `OnSubmit` comes after `OnEndEdit` and
            // carries the finished text.
            Blur();
            return OnSubmit.Raise(Text());
        }
        const std::string before = Text();
        _editor.Apply(edit);
        Show();
        Announce(before);
    }
}

bool TextField::WasPressedElsewhere() const {
    return std::ranges::any_of(Input::Touches(), [this](const Touch& touch) {
        // A second finger reaches no control, though a pinch may use it.
        return touch.Phase == TouchPhase::Began && !Rect().ContainsScreenPoint(touch.Position) &&
               PressRule::Takes(touch);
    });
}

void TextField::Show() {
    // Each redraw restarts the blink, so the caret stays lit while the player types.
    _lastEditTime = Time::UnscaledNow();
    const std::string shown = _editor.Shown();
    SetActive(_placeholder, shown.empty() && !_isFocused);
    if (!_label) return;
    _label->SetRichText(false);
    _label->SetText(shown);
    PlaceCaret();
    PlaceSelection();
}

void TextField::Announce(const std::string& before) {
    // A copy, since a subscriber may set the text.
    if (Text() != before) OnValueChanged.Raise(std::string(Text()));
}

void TextField::PlaceSelection() {
    if (!_selection) return;
    _selection->SetEnabled(_isFocused && _editor.HasSelection());
    if (!_selection->IsEnabled()) return;
    const auto [first, last] = _editor.Selection();
    const qm::Rect start = _label->Block().CaretAt(first);
    const qm::Rect end = _label->Block().CaretAt(last);
    // The bar runs between the middles of two carets: from 20 to 80 it is 60 wide and centred on
    // 50.
    _selection->Rect().SetSize({end.Center().x - start.Center().x, start.Height()});
    _selection->Object().SetLocalPosition((start.Center() + end.Center()) / 2.f);
}

void TextField::PlaceCaret() {
    if (!_caret) return;
    // Lit for the first half of each period: 0.7 after the last edit is dark, while 1.2 leaves 0.2
    // and is lit.
    const bool isLit = std::fmod(Time::UnscaledNow() - _lastEditTime, BlinkPeriod) < BlinkPeriod / 2;
    _caret->SetEnabled(_isFocused && isLit);
    if (!_caret->IsEnabled()) return;
    const qm::Rect place = _label->Block().CaretAt(_editor.ShownCaret());
    _caret->Rect().SetSize({CaretWidth, place.Height()});
    _caret->Object().SetLocalPosition(place.Center());
}

}  // namespace qm
