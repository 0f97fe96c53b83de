// Short cuts to a cat's arrival and departure.

#include "core/Error.h"
#include "data/savedata/PlayerSaveData.h"
#include "drive/Script.h"
#include "engine/scene/Scene.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/cats/flows/CatAcquisitionFarewellSystem.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

// The way into the town for both arrival and departure. It waits until the town's system exists,
// so the second lookup has something to find, and ends the first-launch tutorial before either
// flow starts.
CatAcquisitionFarewellSystem& Flows(Driver& driver) {
    driver.WaitFor("the town", [] { return static_cast<bool>(Scenes::FindComponent<CatAcquisitionFarewellSystem>()); });
    GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    return *Scenes::FindComponent<CatAcquisitionFarewellSystem>();
}

void Adopt(Driver& driver, const Arguments& arguments) {
    // The sequence is not awaited: the command returns while it still runs, and the script has to
    // wait for what it wants to see.
    Flows(driver).BeginResultAdoptionSequenceAsync(CatSaveRecord(arguments.Integer(0))).Forget();
}
QM_COMMAND("cat-arrives", "KIND: a new cat walks in at the gate, ending the first-launch tutorial", Adopt);

void SendAway(Driver& driver, const Arguments&) {
    CatAcquisitionFarewellSystem& flows = Flows(driver);
    const auto& cats = CurrentSave().Cats();
    // The newest cat is the last in the list. Emptiness is tested first because back() needs an
    // element; a flow that declines to open its window ends in the same error.
    if (cats.empty() || !flows.TryOpenAbandonWindowByCatInstanceId(cats.back()->CatInstanceId))
        throw Error("no cat can be sent away just now");
}
QM_COMMAND("cat-leaves", ": ask whether the newest cat should go on a journey", SendAway);

void Offer(Driver&, const Arguments& arguments) {
    // The kind is held before the window is pushed, so it is already there when the window opens.
    PendingCatAdoptSession::Hold(arguments.Integer(0));
    UIManager::Instance()->Push(WindowIds::PendingCatAdopt).Forget();
}
QM_COMMAND("cat-waits", "KIND: open the second chance at a cat that a level offered", Offer);

}  // namespace
}  // namespace qm
