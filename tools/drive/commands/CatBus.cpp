// The bus's two windows that no flow of the game opens, filled as their callers would fill them, to look at them.

#include <algorithm>

#include "core/Error.h"
#include "data/savedata/PlayerSaveData.h"
#include "drive/Script.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/catbus/CatBusDepartWarnWindow.h"
#include "ui/windows/catbus/CatBusResultWindow.h"

namespace qm {
namespace {

// Opens a window by its id and returns it as its own type, ready for Setup. The first-launch
// tutorial is ended beforehand. A push that yields nothing, or a window of another type, is
// reported as refused, so callers may use the handle without testing it.
template <class W>
Handle<W> Push(Driver& driver, const char* windowId) {
    driver.WaitFor("the window stack", &UIManager::HasInstance);
    GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    const auto push = UIManager::Instance()->Push(windowId);
    driver.WaitFor("the push", [&] { return push.IsDone(); });
    // The log is checked before the result, so that an error logged during the push comes up ahead
    // of the plainer message that the window was refused.
    driver.CheckLog();
    const auto window = push.Result().template As<W>();
    if (!window) throw ScriptError(std::string(windowId) + " was refused");
    return window;
}

void Settle(Driver& driver, const Handle<UIWindow>& window) {
    // A window that closes meanwhile ends the wait as well, because its handle then tests false
    // and IsInTransition is not asked of it.
    driver.WaitFor("its transition", [&] { return !window || !window->IsInTransition(); });
    driver.Tick();
}

/// What the claim of that bus would bring, claiming nothing: the oldest missing cats stand for those pushed out.
ClaimResult PreviewClaim(int slotIndex, int pushedOutCount) {
    const PlayerSaveData& save = CurrentSave();
    const auto slot = CatBusLogic::TryGetSlot(save, slotIndex);
    // A slot without passengers is refused along with an unknown one, so the rest can count on at
    // least one cat to show.
    if (!slot || slot->Passengers.empty()) throw Error("that bus has nobody on board");
    ClaimResult result{.SlotIndex = slotIndex, .TripLog = CatBusLogic::BuildTripLog(*slot)};
    // Sorting works on a copy of the list, so the save keeps its own order. The sort is stable:
    // passengers with the same seat index stay in the order they were saved.
    auto passengers = slot->Passengers;
    std::ranges::stable_sort(passengers, {}, &CatBusPassengerSaveRecord::SeatIndex);
    for (const auto& passenger : passengers) {
        // A negative amount counts as none, in the passenger's own line and in the sum for the
        // colour alike: 3 and -2 of one colour come to 3.
        const int amount = std::max(0, passenger->FlowerAmount);
        result.Passengers.push_back({passenger->Cat, passenger->IsReturned, passenger->FlowerColor, amount});
        result.Flowers[passenger->FlowerColor] += amount;
        if (passenger->IsReturned) {
            result.Returned.push_back(passenger->Cat);
        } else {
            // The record is made for this result alone and carries just the cat; the save's list
            // of missing cats is not touched.
            result.Missing.push_back(
                std::make_shared<MissingCatSaveRecord>(MissingCatSaveRecord{.Cat = passenger->Cat}));
        }
    }
    const auto& missing = save.CatBus().MissingCats();
    // Kept between nothing and what there is: with three missing cats, 5 gives 3 and -1 gives 0.
    // The max has to come before the cast, since a negative int would turn into a huge unsigned
    // number.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(pushedOutCount, 0)), missing.size());
    result.PushedOut.assign(missing.begin(), missing.begin() + static_cast<std::ptrdiff_t>(count));
    return result;
}

void ShowResult(Driver& driver, const Arguments& arguments) {
    // The preview is built before the window is pushed, so a wrong slot fails without leaving an
    // empty window open.
    const ClaimResult result = PreviewClaim(arguments.Integer(0), arguments.Count() > 1 ? arguments.Integer(1) : 0);
    const auto window = Push<CatBusResultWindow>(driver, WindowIds::CatBusResult);
    window->Setup(result);
    Settle(driver, window);
}
QM_COMMAND("bus-result",
           "SLOT [PUSHED]: the result of that bus's trip as its claim would show it, with so many of the "
           "oldest missing cats as pushed out; nothing is claimed",
           ShowResult);

void ShowDepartWarning(Driver& driver, const Arguments& arguments) {
    const int count = arguments.Integer(0);
    RecordList<CatSaveRecord> targets;
    for (const auto& missing : CurrentSave().CatBus().MissingCats()) {
        if (std::ssize(targets) == count) break;
        // Records without a cat are passed over and do not count: if the oldest has none, a COUNT
        // of 2 takes the second and third.
        if (missing->Cat) targets.push_back(missing->Cat);
    }
    const auto window = Push<CatBusDepartWarnWindow>(driver, WindowIds::CatBusDepartWarn);
    // The window gets the count as asked beside the list, which may be shorter: a COUNT of 5 with
    // three missing cats passes three targets and 5.
    window->Setup(targets, count);
    Settle(driver, window);
}
QM_COMMAND("bus-warn", "COUNT: the warning that a departure may push so many of the oldest missing cats out",
           ShowDepartWarning);

}  // namespace
}  // namespace qm
