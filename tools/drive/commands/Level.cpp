// A short cut into the puzzle screen.

#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "drive/Script.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/puzzle/CorePlayEntry.h"

namespace qm {
namespace {

// Waits until a save and the window manager exist, ends the first-launch tutorial, writes the
// level if one was given, and enters the puzzle once the previous board allows it.
void EnterLevel(Driver& driver, const Arguments& arguments) {
    driver.WaitFor("the save", [] { return FindCurrentSave() && UIManager::HasInstance(); });
    GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    if (arguments.Count() > 0) CurrentSave().SetLevel(arguments.Integer(0));
    driver.WaitFor("the last board to close", CorePlayEntry::CanEnter);
    // Started and not awaited, so the command can return before the puzzle is up.
    CorePlayEntry::TryEnterAsync().Forget();
}
QM_COMMAND("enter-level", "[LEVEL]: open the puzzle screen over any window, ending the first-launch tutorial",
           EnterLevel);

}  // namespace
}  // namespace qm
