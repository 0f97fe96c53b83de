#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/CanvasTest.h"
#include "support/TestTables.h"
#include "ui/stack/UIManager.h"

namespace qm {

/// The window stack over the shipped tables and the save of a player who is past the first launch.
class WindowTest : public CanvasTest {
protected:
    /// With some of the tables replaced: see LoadTables.
    explicit WindowTest(TableTexts replacedTables = {}) {
        LoadTables(std::move(replacedTables));
        SaveDataController::Instance();
        GameLogic::Initialize();
        GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
        // Only the stack: the scene's other managers are each test's own choice.
        Make(R"(<UIManager><Canvas name="RootCanvas" layer="UI"/></UIManager>)");
        _emptyScreen = UI().HoldEmptyScreenRepair();
    }
    ~WindowTest() override { GameLogic::Dispose(); }

    static UIManager& UI() { return *UIManager::Instance(); }
    static PlayerSaveData& Save() { return CurrentSave(); }

    /// Pushes a window and waits until it stands still.
    template <class T = UIWindow, class... Options>
    Handle<T> Open(std::string windowId, Options... options) {
        const Handle<T> window = Await(UI().Push<T>(std::move(windowId), options...));
        Settle();
        return window;
    }
    /// Runs frames until every request and the top window's transition have ended, and it takes input.
    void Settle() {
        RunUntil([] {
            const auto top = UI().GetTopVisibleStackWindow();
            const bool hasStood =
                !top || Time::UnscaledNow() - PressRule::StandSince(top->Object()) >= PressRule::StandSeconds;
            return !UI().IsNavigating() && hasStood && !(top && top->IsInTransition());
        });
        Tick();
    }
    /// Taps an object with a real finger, and settles.
    void Click(std::string_view path) {
        Tap(path);
        Settle();
    }
    static std::string TextOf(std::string_view path) {
        return Named(path)->GetComponentInChildren<Label>(Inactive::Include)->Text();
    }

    /// Adds a window's template; by default an empty one, to stand for a window that the test is not about.
    static void AddWindow(std::string_view name, std::string_view xml = "<UIWindow/>") {
        AddResource(fmt::format("{}{}.xml", UIManager::TemplateFolder, name), xml);
    }
    /// From here on a screen left empty is repaired, as in the game.
    void AllowEmptyScreenRepair() { _emptyScreen.Run(); }

private:
    ScopeGuard _emptyScreen;
};

}  // namespace qm
