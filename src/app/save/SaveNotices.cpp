#include "app/save/SaveNotices.h"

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
ProcessState<bool> isTellingOfLoss;
ProcessState<bool> hasToldOfPreferences;
ProcessState<SaveDataController*> wiredController;

bool CanSave() {
    const SaveDataController* controller = SaveDataController::Find();
    return !controller || controller->CanSave();
}

/// A toast, shown again at each attempt, so that no other message hides it for long. Each says why the last failed.
Task<> SayCannotSaveAsync() {
    if (std::exchange(*isSayingCannotSave, true)) co_return;
    while (!CanSave()) {
        const char* term = SaveNotices::CannotSaveTerm(SaveDataController::Find()->WhyCannotSave());
        SystemMessageWindow::ShowMessageAsync(Localize(term), Colors::White,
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

/// One notice at a time: a restart that loads the same text again while one waits adds none.
Task<> SayLostAsync(const char* term) {
    if (std::exchange(*isTellingOfLoss, true)) co_return;
    co_await BlockingNotice::ShowAsync("SaveNotices", Localize(term));
    *isTellingOfLoss = false;
}

/// Once for each load that lost anything, at a start or when the cloud's copy was taken: the game goes on meanwhile.
/// What the preferences file lost is told once.
void TellOfLoss() {
    const SaveDataController* controller = SaveDataController::Find();
    if (!controller) return;
    const SaveLoadLoss loss = controller->LoadLoss();
    const bool hasLostPreferences = Preferences::HasLostSomeOnOpening() && !std::exchange(*hasToldOfPreferences, true);
    if (loss == SaveLoadLoss::None && !hasLostPreferences) return;
    // Nothing has been written yet, so a missing text is one that the damaged file lost.
    const bool hasLostTown =
        loss == SaveLoadLoss::Everything || (hasLostPreferences && SaveDataController::LoadRawJsonFromDisk().empty());
    const char* term = hasLostTown ? "UI/Save/AllLost" : "UI/Save/PartLost";
    SayLostAsync(term).Forget();
}

}  // namespace

const char* SaveNotices::CannotSaveTerm(FlushFailure why) {
    // Only room on the disk is the player's to make.
    return why == FlushFailure::DiskFull ? "UI/Save/CannotSave" : "UI/Save/CannotWrite";
}

void SaveNotices::Wire() {
    SaveDataController* controller = SaveDataController::Find();
    if (!controller) return;
    controller->OnCanSaveChanged.Subscribe(ShowCanSave);
    // A restart loads the save again before its boot wires this anew, and the load has told of itself by then.
    if (std::exchange(*wiredController, controller) == controller) return;
    controller->OnReloaded.Subscribe(TellOfLoss);
    TellOfLoss();
}

}  // namespace qm
