// The toy games, played with real taps.

#include <algorithm>

#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/scene/Scene.h"
#include "framework/scenes/SceneName.h"
#include "puzzle/catplay/CatPlayActionSceneCoordinator.h"
#include "puzzle/catplay/FishingRodModeController.h"
#include "puzzle/catplay/MouseToyModeController.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/presentation/ArrowInputController.h"

namespace qm {
namespace {

using Arrow = Handle<ArrowCore>;

/// The innermost strand that is not wound yet, once the others have come to rest.
Arrow NextStrand(const CatPlayActionMode& yarn, Vec2 center) {
    std::vector<Arrow> waiting;
    for (const Arrow& strand : yarn.Arrows()) {
        // A single strand that cannot take a click holds back the whole choice, even if others are
        // idle. The null makes the caller wait and ask again.
        if (!strand->CanProcessClickInput()) return nullptr;
        if (strand->State() == ArrowState::Idle) waiting.push_back(strand);
    }
    const auto distance = [center](const Arrow& strand) { return glm::distance(strand->CurrentHeadPoint(), center); };
    // With idle strands whose heads lie 3 and 5 from the center, the one at 3 is taken. With none
    // idle the result is null, because min needs at least one element.
    return waiting.empty() ? nullptr : std::ranges::min(waiting, {}, distance);
}

// Picks an arrow that a tap would clear away. While the main arrow is not idle there is nothing to
// tap, and null makes the caller wait.
Arrow NextBlocker(const FishingRodModeController& rod) {
    if (rod.MainArrow()->State() != ArrowState::Idle) return nullptr;
    for (const Arrow& arrow : rod.Arrows()) {
        // The handle is tested first, since the list may hold empty ones. Arrows that would not
        // escape are skipped, as tapping them would spend a tap without clearing anything.
        if (arrow && arrow->CanProcessClickInput() && arrow->WouldEscape()) return arrow;
    }
    return nullptr;
}

Arrow PawFacingMouse(const MouseToyModeController& toy) {
    for (const Arrow& paw : toy.Arrows()) {
        if (paw->State() != ArrowState::Idle || !paw->CanProcessClickInput()) continue;
        const std::vector<Vec2> path = paw->CalculatePath().Path;
        // A path that ends at (2, 3) fits a target at (2.3, 3), which is 0.3 away, but not one at
        // (2.5, 3), as the distance must stay below 0.5. The test for an empty path has to come
        // before back().
        if (!path.empty() && glm::distance(path.back(), Vec2(toy.MouseToyTarget()->Position())) < 0.5f) return paw;
    }
    return nullptr;
}

/// None while it is better to wait.
Arrow NextToTap(const ArrowScene& scene) {
    // Needs a scene with an active mode, which WinCatPlay waits for before it asks for a move. The
    // mode's type then picks the rule, and a mode that is neither rod nor mouse toy is played like
    // the yarn.
    const CatPlayActionMode& mode = *scene.CatPlay->ActiveMode();
    if (const auto* rod = dynamic_cast<const FishingRodModeController*>(&mode)) return NextBlocker(*rod);
    if (const auto* toy = dynamic_cast<const MouseToyModeController*>(&mode)) return PawFacingMouse(*toy);
    return NextStrand(mode, scene.Board->Bounds().Center());
}

void WinCatPlay(Driver& driver, const Arguments& arguments) {
    constexpr int MaxTaps = 200;
    ArrowScene scene;
    // Each try looks the scene up afresh and keeps it, so after the wait the variable holds the
    // scene that had both the play and its mode.
    driver.WaitFor("a cat play", [&] { return (scene = ArrowScene::Find()).CatPlay && scene.CatPlay->ActiveMode(); });
    bool isWon = false;
    // Watching begins before the first tap, so that a win cannot slip by unseen, and lasts until
    // the command ends.
    const Subscription watch = scene.GameController->OnLevelClear.Watch([&] { isWon = true; });
    for (int taps = 0; !isWon && (arguments.Count() == 0 || taps < arguments.Integer(0)); ++taps) {
        // The cap holds for a given number too: 200 taps end normally, as the loop stops before
        // this test, whereas 201 reach it and throw.
        if (taps == MaxTaps) throw ScriptError("the taps do not win the play");
        Arrow arrow;
        // The win may come while the last move still plays out and no further one exists, so it
        // ends the wait as well. The arrow is then still null and nothing is tapped.
        driver.WaitFor("the next move", [&] { return isWon || (arrow = NextToTap(scene)); });
        if (arrow) Gestures::Tap(driver, scene.Input->ArrowWorldToScreen(arrow->CurrentHeadPoint()));
    }
}
QM_COMMAND("win-cat-play", "[TAPS]: tap until the toy game on screen is won, or that many times", WinCatPlay);

void ShowCatPlay(Driver& driver, const Arguments& arguments) {
    driver.Tick();
    // The tables are loaded only if this play is not among them, which leaves a running game's
    // data alone. An ID that is still missing afterwards is reported below.
    if (!GameDataContainer::CatPlayActionsByIndex().Contains(arguments.Integer(0))) GameDataContainer::Initialize();
    const CatPlayActionData* play = GameDataContainer::CatPlayActionsByIndex().Find(arguments.Integer(0));
    if (!play) throw ScriptError("there is no such cat play");
    // A puzzle scene that is already loaded goes first, so that the new one does not stand beside
    // it.
    if (const auto shown = Scenes::Find(SceneName::Arrow)) Scenes::Unload(shown);
    // The session has to be pending before the scene loads and is prepared, so that both can
    // already draw on it.
    ArrowSessionContext::SetPending({.LevelTypeIndex = play->LevelTypeIndex,
                                     .Seed = Random::Shared().Next(),
                                     .EntryType = ArrowSessionEntryType::CatPlayAction,
                                     .CatPlayActionId = play->Index});
    Scenes::Load(std::string(SceneName::Arrow));
    const ArrowScene scene = ArrowSessionManager::PrepareArrowScene();
    // The mode is activated before the scene is bound to the window, so the window receives a play
    // that is already set up.
    scene.CatPlay->ActivateMode(play->Index, play, scene.GameController);
    ArrowSessionManager::BindArrowSceneToWindowAsync(scene, "shown").Forget();
}
QM_COMMAND("show-cat-play", "ID: start a toy game without a cat, in the puzzle's window if that is open", ShowCatPlay);

}  // namespace
}  // namespace qm
