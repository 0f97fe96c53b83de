/*
 * Enters puzzle levels from the save's progress and plays them with simulated taps. Enter has to
 * succeed first, because it finds the scene's objects that the lookup and tap helpers go through.
 */
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "support/RulesTest.h"

namespace qm {

/// The scene "Arrow" without its window.
class PuzzleTest : public RulesTest {
protected:
    using RulesTest::RulesTest;

    /// Enters a level as the game does, and waits until its arrows are drawn in.
    void Enter(int level) {
        Save().SetLevel(level);
        // A failed assertion returns from Enter alone, so the test goes on with Puzzle as it was.
        ASSERT_TRUE(ArrowSessionManager::TryEnterLevelFromCurrentProgress());
        RunFor(2);
        Puzzle = ArrowScene::Find();
    }
    void Leave() { Scenes::Unload(Scenes::Find("Arrow")); }

    ArrowGameController& Game() const { return *Puzzle.GameController; }
    Handle<ArrowCore> Arrow(int id) const {
        for (const auto& arrow : Game().SpawnedArrows()) {
            if (arrow && arrow->ArrowId() == id) return arrow;
        }
        return nullptr;
    }

    Vec2 OnScreen(Vec2 world) const { return Puzzle.Input->ArrowWorldToScreen(world); }
    void TapAt(Vec2 world) {
        InputFeed::Press(OnScreen(world));
        // A frame runs between press and release, so that the game sees the finger down before it
        // lifts.
        Tick();
        InputFeed::Release();
        Tick();
    }
    void TapArrow(int id) { TapAt(Arrow(id)->CurrentHeadPoint()); }

    ArrowScene Puzzle;
};

}  // namespace qm
