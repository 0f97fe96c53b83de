#include "app/boot/SaveNotices.h"

#include "app/gates/BlockingNotice.h"
#include "core/ProcessState.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Preferences.h"
#include "engine/tasks/Waits.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

ProcessState<bool> isSayingCannotSave;

bool CanSave() {
    const SaveDataController* controller = SaveDataController::Find();
    return !controller || controller->CanSave();
}

/// A toast, shown again at each attempt, so that no other message hides it for long.
Task<> SayCannotSaveAsync() {
    if (std::exchange(*isSayingCannotSave, true)) co_return;
    while (!CanSave()) {
        SystemMessageWindow::ShowMessageAsync(Localize("UI/Save/CannotSave"), Colors::White,
                                              Seconds(SaveDataController::RetrySeconds + 1))
            .Forget();
        co_await DelayUnscaled(Seconds(SaveDataController::RetrySeconds));
    }
    *isSayingCannotSave = false;
}

void ShowCanSave(bool canSave) {
    if (!canSave) return SayCannotSaveAsync().Forget();
    SystemMessageWindow::ShowMessageAsync(Localize("UI/Save/SavedAgain")).Forget();
}

/// Once for each start whose load lost anything: the game goes on meanwhile.
void TellOfLoss(SaveLoadLoss loss) {
    const bool hasLostPreferences = Preferences::HasLostSomeOnOpening();
    if (loss == SaveLoadLoss::None && !hasLostPreferences) return;
    // Nothing has been written yet, so a missing text is one that the damaged file lost.
    const bool hasLostTown =
        loss == SaveLoadLoss::Everything || (hasLostPreferences && SaveDataController::LoadRawJsonFromDisk().empty());
    const char* term = hasLostTown ? "UI/Save/AllLost" : "UI/Save/PartLost";
    BlockingNotice::ShowAsync("SaveNotices", Localize(term)).Forget();
}

}  // namespace

void SaveNotices::Wire() {
    SaveDataController* controller = SaveDataController::Find();
    if (!controller) return;
    controller->OnCanSaveChanged.Subscribe(ShowCanSave);
    TellOfLoss(controller->LoadLoss());
}

}  // namespace qm
