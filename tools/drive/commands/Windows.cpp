// The window stack, and what its labels say.

#include <map>
#include <optional>

#include "core/ProcessState.h"
#include "core/json/Json.h"
#include "drive/Script.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/widgets/input/ToggleSwitch.h"

namespace qm {
namespace {

/// From the bottom up, the overlays last.
std::vector<Handle<UIWindow>> OpenWindows() {
    // Before the manager exists there are no windows, so a dump prints an empty list instead of
    // failing.
    if (!UIManager::HasInstance()) return {};
    // A copy of the stack, so that adding the overlays leaves the manager's own list as it was.
    auto windows = UIManager::Instance()->Stack();
    for (const auto& overlay : UIManager::Instance()->VisibleOverlays()) windows.push_back(overlay);
    return windows;
}

void DumpWindows(Driver&, const Arguments&) {
    Json windows = Json::Array();
    for (const auto& window : OpenWindows()) {
        windows.Add(Json::Object({{"id", window->WindowId()},
                                  {"template", window->PrefabName()},
                                  {"visible", window->IsVisible()},
                                  {"interactable", window->IsInteractable()},
                                  {"order", window->SortOrder()}}));
    }
    Script::Print(windows);
}
QM_COMMAND("dump windows", "print the stack from the bottom up, then the overlays", DumpWindows);

// Whether a script can go on to use the window. One that is hidden or in transition is not ready,
// whatever its kind.
bool IsReady(const std::string& windowId) {
    if (!UIManager::HasInstance()) return false;
    const UIManager& ui = *UIManager::Instance();
    const auto window = ui.GetWindow(windowId);
    if (!window || !window->IsVisible() || window->IsInTransition()) return false;
    // A pass-through overlay is ready once it is shown and settled. It has to be answered here,
    // before the test for the top of the stack, which the windows beneath it would decide.
    if (UIManager::IsPassThroughOverlayWindowId(windowId)) return true;
    // Being on top is not enough: navigation or a block on input, both of which belong to the
    // manager and not to the window, would still keep a tap from it.
    return ui.GetTopWindowId() == windowId && window->IsInteractable() && !ui.IsNavigating() && !ui.IsInputBlocked();
}

/// Closed, and done closing: off the stack, or no longer shown for an overlay, with its hide played out.
bool IsGone(const std::string& windowId) {
    // Without a manager nothing can be open, so a script may ask for a window's absence at any
    // time.
    if (!UIManager::HasInstance()) return true;
    const UIManager& ui = *UIManager::Instance();
    const auto window = ui.GetWindow(windowId);
    // The manager may still know a window that has left the stack. It counts as gone only when it
    // is also hidden and its transition has ended.
    return !window || (!ui.IsWindowInStack(windowId) && !window->IsVisible() && !window->IsInTransition());
}

// "Ready" and "gone" are not opposites. A window covered by another is neither, so both `window
// ID` and its negation fail for it. The text lists what is open, to explain a failure.
Finding IsWindowReady(Driver&, const Arguments& arguments) {
    std::string seen = "the windows are:";
    for (const auto& window : OpenWindows()) {
        seen += " " + window->WindowId() +
                (!window->IsVisible()       ? " (hidden)"
                 : window->IsInteractable() ? ""
                                            : " (taking no input)");
    }
    const std::string& id = arguments.Text(0);
    const bool isGone = IsGone(id);
    // `isGone` is tested first because `IsGone` returns true where there is no manager; past it,
    // `Instance()` can be used.
    if (!isGone && !UIManager::Instance()->IsWindowInStack(id)) seen += " " + id + " (closing)";
    Finding finding{IsReady(id), seen};
    // Gives the negated condition its own answer, in place of the plain inverse of `IsReady`.
    finding.HoldsWhenNegated = isGone;
    return finding;
}
QM_CONDITION("window",
             "ID: it is on top, shown and taking input; an overlay need only be shown. Not: it is closed and gone, "
             "not merely covered or busy",
             IsWindowReady);

Finding ShowsText(Driver&, const Arguments& arguments) {
    std::string seen;
    for (const auto& label : Scenes::FindComponents<Label>()) {
        // The slash put before both sides makes the match begin at a whole name: "Title" matches
        // "Shop/Title" but not "Shop/SubTitle", and "Shop/Title" matches at any depth.
        if (!("/" + label->Object().Path()).ends_with("/" + arguments.Text(0))) continue;
        // Several labels may share the name, and one that contains the text is enough. The texts
        // of the others are gathered only to be shown on failure.
        if (label->Text().find(arguments.Rest(1)) != std::string::npos) return true;
        seen += fmt::format("\"{}\" ", label->Text());
    }
    return {false, seen.empty() ? "no such label shows" : seen};
}
QM_CONDITION("text", "NAME TEXT: a label of that name, or PARENT/NAME, shows and contains the text", ShowsText);

/// Labels' texts noted by the script, kept across restarts, for lines that a seeded draw chooses.
std::map<std::string, std::string>& NotedTexts() {
    // The key is the name just as the script spelt it, so `noted-text` must use the same spelling
    // as `note-text`: NAME and PARENT/NAME are separate notes even for one label.
    static std::map<std::string, std::string> texts;
    return texts;
}

// The first matching label decides, even if its text is empty; nothing is returned only where no
// label matches. `ShowsText`, by contrast, looks through them all.
std::optional<std::string> TextShownBy(const std::string& name) {
    for (const auto& label : Scenes::FindComponents<Label>()) {
        if (("/" + label->Object().Path()).ends_with("/" + name)) return label->Text();
    }
    return std::nullopt;
}

void NoteText(Driver& driver, const Arguments& arguments) {
    // Lets the game move on before the label is read, so that the note is not of the state in
    // which the last command left it.
    driver.Tick();
    const auto text = TextShownBy(arguments.Text(0));
    // An empty text is refused like a missing label, as a note of it would say nothing about the
    // line that was drawn.
    if (!text || text->empty()) throw ScriptError("no such label shows text");
    NotedTexts()[arguments.Text(0)] = *text;
    Script::Print(Json::Object({{arguments.Text(0), *text}}));
}
QM_COMMAND("note-text", "NAME: remember what that label shows, for 'noted-text'", NoteText);

Finding ShowsNotedText(Driver&, const Arguments& arguments) {
    const auto noted = NotedTexts().find(arguments.Text(0));
    if (noted == NotedTexts().end()) throw ScriptError("no 'note-text' of that label came before");
    const auto text = TextShownBy(arguments.Text(0));
    // A missing label compares unequal to every noted text, though the message shows it as an
    // empty one.
    return {text == noted->second, fmt::format("it shows \"{}\", noted as \"{}\"", text.value_or(""), noted->second)};
}
QM_CONDITION("noted-text", "NAME: that label shows what 'note-text' remembered of it", ShowsNotedText);

Finding IsSwitchedOn(Driver&, const Arguments& arguments) {
    const auto object = Scenes::FindObject(arguments.Text(0));
    if (!object) return {false, "there is no such object"};
    // A `ToggleSwitch` is looked for first, so it decides for an object that also has a `Toggle`.
    if (const auto toggle = object->GetComponent<ToggleSwitch>()) return toggle->IsOn();
    if (const auto toggle = object->GetComponent<Toggle>()) return toggle->IsOn();
    return {false, "it is neither a switch nor a toggle"};
}
QM_CONDITION("switched", "NAME or PARENT/NAME: that switch or toggle is on", IsSwitchedOn);

// Keeps the hold on the empty-screen repair after `CloseWindows` has returned; a guard local to
// that function would end the hold just as the script goes on.
ProcessState<ScopeGuard> emptyScreen;

void CloseWindows(Driver& driver, const Arguments&) {
    driver.WaitFor("the window stack", &UIManager::HasInstance);
    *emptyScreen = UIManager::Instance()->HoldEmptyScreenRepair();
    // The hold is taken before this, since clearing the stack is what empties the screen.
    const auto clear = UIManager::Instance()->Clear(false);
    driver.WaitFor("the windows to close", [&] { return clear.IsDone(); });
}
QM_COMMAND("close-windows", "leave nothing over the town", CloseWindows);

void Open(Driver& driver, const Arguments& arguments) {
    const std::string& id = arguments.Text(0);
    driver.WaitFor("the window stack", &UIManager::HasInstance);
    // During the tutorial some windows may not be pushed. The tutorial is completed only for such
    // a window, so opening a permitted one leaves it running.
    if (!UIManager::CanPushWindowDuringTutorial(id)) GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    // Without a TEMPLATE, the window's id also names its template.
    const auto push = UIManager::Instance()->Push(id, arguments.Count() > 1 ? arguments.Text(1) : id);
    driver.WaitFor("the push", [&] { return push.IsDone(); });
    // Comes before the test for a refusal, so that what the log has to say of the push is heard
    // before the plainer "was refused".
    driver.CheckLog();
    const auto window = push.Result();
    if (!window) throw ScriptError(id + " was refused");
    // The handle is tested again on each pass: a window that goes away during its transition ends
    // the wait instead of being dereferenced.
    driver.WaitFor("its transition", [&] { return !window || !window->IsInTransition(); });
    driver.Tick();
}
QM_COMMAND("open", "WINDOW_ID [TEMPLATE]: push a window to look at it, ending the first-launch tutorial if need be",
           Open);

/// A window that stands anew in every frame for that long: the press rule refuses it for as long as no window is, to
/// see that what watches the presses notices one that never stands.
Task<> RenewForAsync(Handle<UIWindow> window, double until) {
    // Both tests are made anew after each frame, so the loop ends early if the window is
    // destroyed. Unscaled time keeps a paused or slowed game from stretching the hold.
    while (window && Time::UnscaledNow() < until) {
        PressRule::Renew(window->Object());
        co_await NextFrame();
    }
}

void HoldInput(Driver&, const Arguments& arguments) {
    const auto window = UIManager::HasInstance() ? UIManager::Instance()->GetWindowInStack(arguments.Text(0)) : nullptr;
    if (!window) throw ScriptError(arguments.Text(0) + " is not open");
    // The task is left to run by itself, so the command returns at once and the script can try its
    // presses while the hold lasts. The end is fixed now, as a moment and not as a count of
    // frames.
    RenewForAsync(window, Time::UnscaledNow() + arguments.Number(1)).Forget();
}
QM_COMMAND("hold-input",
           "WINDOW_ID SECONDS: the window stands anew in every frame for that long, so that it takes no press, as "
           "what has only just come",
           HoldInput);

Finding IsLessonArrowPointing(Driver&, const Arguments& arguments) {
    const auto object = Scenes::FindObject(arguments.Text(0));
    // An inactive object counts as no arrow at all, which the message keeps apart from an active
    // arrow that is hidden for now.
    const auto arrow = object && object->IsActive() ? object->GetComponent<TutorialArrowIndicator>() : nullptr;
    if (!arrow) return {false, "no such lesson arrow is about"};
    return {arrow->IsShown(), arrow->IsShown() ? "it points" : "it waits, hidden"};
}
QM_CONDITION("lesson-arrow", "NAME or PARENT/NAME: that lesson's arrow shows, pointing", IsLessonArrowPointing);

}  // namespace
}  // namespace qm
