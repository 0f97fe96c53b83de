// Playing the game as a willing player would, by taps alone.

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <utility>

#include <fmt/ranges.h>

#include "data/savedata/PlayerSaveData.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/XmlNode.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/play/ArrowScene.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/puzzle/CorePlayEntry.h"

namespace qm {
namespace {

constexpr Seconds Glance = 0.25f;
constexpr int GlancesBeforeBackingOut = 80;
constexpr int MaxGlancesPerLevel = 1600;

/// In the order of preference: every cat is taken in, for an ad if need be, what is owed is claimed (the windows that
/// hand over what a season or an event left have no other way on), and nothing else is bought or watched. The second
/// close button is the pond's, once the baby has hopped.
constexpr std::array Answers{"AdoptFreeButton", "AdoptGuaranteedButton", "NoThanksButton",   "LeaveButton",
                             "DoLaterButton",   "ClaimButton",           "TapToClaimButton", "ExitButton",
                             "ConfirmButton",   "ContinueButton",        "CloseButton",      "CloseButton2",
                             "PlayButton"};

int PlayerLevel() {
    return FindCurrentSave() ? CurrentSave().Level() : 1;
}

/// Empty while windows come and go.
std::string SettledTopWindow() {
    if (!UIManager::HasInstance()) return {};
    const UIManager& ui = *UIManager::Instance();
    const auto top = ui.GetTopVisibleStackWindow();
    return top && !top->IsInTransition() && !ui.IsNavigating() ? top->WindowId() : "";
}

/// The pond shows each hop of a win streak once the coins of the level have landed, but only while it is open: a save
/// may hold hops for a pond that its town has not opened yet.
bool HasHopsToShow() {
    return IsUnlocked(FeatureType::WinStreak) && FindCurrentSave() &&
           !CurrentSave().WinStreak().PendingAnimationQueue.empty();
}

bool IsTownAtRest() {
    const auto arrivals = SceneServices::TryGet<ICatAcquisitionFlow>();
    return SettledTopWindow() == WindowIds::Main && CorePlayEntry::CanEnter() && Gestures::PointOn("PlayButton") &&
           !(arrivals && arrivals->IsAcquisitionSequenceActive()) && !HasHopsToShow();
}

/// For a stuck player's report: what keeps the town from rest, and the buttons that a finger can reach.
std::string DescribeStuckState() {
    std::vector<std::string> reasons;
    const auto arrivals = SceneServices::TryGet<ICatAcquisitionFlow>();
    if (arrivals && arrivals->IsAcquisitionSequenceActive()) reasons.emplace_back("a cat is arriving");
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) reasons.emplace_back("the first lesson is on");
    if (Scenes::Find(SceneName::Arrow)) reasons.emplace_back("a board's scene is loaded");
    if (HasHopsToShow()) reasons.emplace_back("the pond has a win streak's hops to show");
    if (!Gestures::PointOn("PlayButton")) reasons.emplace_back("the play button cannot be reached");
    std::vector<std::string> buttons;
    for (const auto& target : Gestures::TapTargets()) {
        if (target.Object) buttons.push_back(target.Object->Name());
    }
    return fmt::format("{}; the buttons within reach: {}", fmt::join(reasons, ", "), fmt::join(buttons, " "));
}

bool IsBoardWaiting() {
    const auto controller = ArrowScene::Find().GameController;
    return controller && controller->Session() && controller->Session()->RemainingArrowCount() > 0 &&
           !controller->Session()->IsGameOver();
}

std::optional<Vec2> FirstReachable(std::span<const char* const> names) {
    for (const char* name : names) {
        if (const auto point = Gestures::PointOn(name)) return point;
    }
    return std::nullopt;
}

void Tap(Driver& driver, std::string_view gesture, Vec2 point) {
    Gestures::LogChoice(gesture, point);
    Gestures::Tap(driver, point);
}

/// Whether the button there is greyed: a player waits for it to light up, as the out-of-hearts card's buttons do while
/// a finger still taps, rather than tapping on and keeping them shut.
bool IsGreyedAt(Vec2 point) {
    const std::optional<UIHit> hit = UIRaycast::Topmost(point);
    const Handle<Button> button = hit && hit->Object ? hit->Object->GetComponentInParent<Button>() : nullptr;
    return button && !button->IsInteractable();
}

void TakeTurn(Driver& driver) {
    const std::string top = SettledTopWindow();
    if (top.empty() || (top == WindowIds::Main && !IsTownAtRest())) return;
    if (top == WindowIds::Title) return Tap(driver, "tap the title", Vec2(Screen::Size()) / 2.f);
    if (top == WindowIds::PlayArrowCore) {
        if (!IsBoardWaiting()) return;
        Gestures::LogChoice("solve the board");
        Script::RunLine(driver, "solve");
        return;
    }
    if (const auto point = FirstReachable(Answers); point && !IsGreyedAt(*point)) Tap(driver, "answer", *point);
}

/// What a player tries when the answers lead nowhere, as when a purchase is refused for want of coins; the last is the
/// way home from a visit to another town.
constexpr std::array WaysOut{"CloseButton", "CancelButton", "BackButton", "BtnImage - Back"};

/// The dimmed background of the top window, where its template makes that its close, as a sign-in card that has no
/// other; any other dimmer may do nothing, or close what the player meant to keep.
std::optional<Vec2> PointOnDimClose() {
    const auto top = UIManager::HasInstance() ? UIManager::Instance()->GetTopVisibleStackWindow() : nullptr;
    if (!top) return std::nullopt;
    const auto root = XmlNode::Load("Art/UI/Prefab/Window/" + top->PrefabName());
    if (!root) return std::nullopt;
    // The attribute belongs to the window's component, the root or an element directly within it.
    const XmlAttribute* dimClose = root->Find("dimCloseButton");
    for (const XmlNode& node : root->Children) {
        if (!dimClose) dimClose = node.Find("dimCloseButton");
    }
    return dimClose ? Gestures::PointOn(top->Object().Name() + "/" + dimClose->Value) : std::nullopt;
}

/// The words of a button's name, or of a name within it, that tell of a price, a purchase or an ad, as the hint's
/// cost, "Buy", a gem offer or an ad's coupon do.
constexpr std::array SpendingWords{"Buy", "Purchase", "Price", "Cost", "Gem", "Ad", "Hint", "Upgrade"};

bool NameSpends(std::string_view name) {
    // A word begins with a capital and runs to the next, so that "Ad" is not found in "AdoptFreeButton".
    for (size_t start = 0; start < name.size();) {
        size_t end = start + 1;
        while (end < name.size() && !std::isupper(static_cast<unsigned char>(name[end]))) ++end;
        if (std::ranges::find(SpendingWords, name.substr(start, end - start)) != SpendingWords.end()) return true;
        start = end;
    }
    return false;
}

/// Whether pressing it would spend what the player has or show an ad, which no way out does. Only what is shown of it
/// tells: a free Knock keeps its price label, switched off.
bool Spends(const SceneObject& button) {
    if (NameSpends(button.Name())) return true;
    return std::ranges::any_of(button.Children(),
                               [](const auto& child) { return child && child->IsActive() && Spends(*child); });
}

/// For what no answer closes: a dialog by its close button, a cat's play by its back button, and the town's views by
/// a tap on the ground. Where none of those is in reach, every other try presses what is, as a first walk's bubble
/// that waits for the one button it points at, but never what spends.
void BackOut(Driver& driver, bool pressesAnyButton) {
    const Vec2 anywhere = Vec2{driver.Chance().Value(), driver.Chance().Value()} * Vec2(Screen::Size());
    std::optional<Vec2> point = FirstReachable(WaysOut);
    if (!point) point = PointOnDimClose();
    if (!point && pressesAnyButton) {
        auto targets = Gestures::TapTargets();
        std::erase_if(targets, [](const auto& target) { return !target.Object || Spends(*target.Object); });
        if (!targets.empty()) point = driver.Chance().Pick(targets).Point;
    }
    Tap(driver, point ? "back out" : "back out, with nothing in reach,", point.value_or(anywhere));
    // Watching the town ends only on a second tap.
    if (SettledTopWindow().empty()) Tap(driver, "tap again", anywhere);
}

void Play(Driver& driver, const Arguments& arguments) {
    const int wantedLevel = arguments.Integer(0);
    int glances = 0;
    for (int level = PlayerLevel();; driver.Run(Glance)) {
        if (std::exchange(level, PlayerLevel()) != PlayerLevel()) glances = 0;
        if (level >= wantedLevel && IsTownAtRest()) return;
        if (glances % GlancesBeforeBackingOut == GlancesBeforeBackingOut - 1)
            BackOut(driver, glances / GlancesBeforeBackingOut % 2 == 1);
        if (++glances > MaxGlancesPerLevel)
            throw ScriptError(
                fmt::format("stuck at level {}, in '{}': {}", level, SettledTopWindow(), DescribeStuckState()));
        TakeTurn(driver);
    }
}
QM_COMMAND("play", "LEVEL: play on from wherever the game is, until the save has that level and the town shows", Play);

}  // namespace
}  // namespace qm
