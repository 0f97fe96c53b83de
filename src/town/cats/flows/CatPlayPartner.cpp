/*
 * Finds a town cat for a toy game, puts it into the play state and lets it out again after a
 * delay. The functions look the cat up by instance id through the lifecycle each time instead of
 * keeping it, so a cat that despawns in between is simply not found. The only shared state is
 * GamesBegun, a count per cat that ties a delayed exit to its own game.
 */
#include "town/cats/flows/CatPlayPartner.h"

#include <map>

#include "core/ProcessState.h"
#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/tasks/Waits.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/rules/cats/CatPlayActionLogic.h"

namespace qm::CatPlayPartner {
namespace {

/// By cat, so that the end of one game does not let a cat go from the next.
ProcessState<std::map<std::string, int>> GamesBegun;

// Every lookup by id here goes through this, so a missing lifecycle and an empty id both end as a
// null handle.
Handle<CatBehaviorController> FindCat(const Lifecycle& lifecycle, const std::string& catInstanceId) {
    return lifecycle && !catInstanceId.empty() ? lifecycle->TryGetSpawnedCat(catInstanceId) : nullptr;
}

// Suppose the count is 1 when this exit is scheduled. If the cat enters another game during the
// delay the count becomes 2, the numbers differ and this exit does nothing. The cat is looked up
// only after the wait, since it may have despawned meanwhile.
Task<> ExitAfterDelay(Lifecycle lifecycle, std::string catInstanceId) {
    const int game = (*GamesBegun)[catInstanceId];
    co_await DelayUnscaled(CatPlayActionLogic::ExitCatPlayActionDelaySeconds);
    if (game != (*GamesBegun)[catInstanceId]) co_return;
    if (const auto cat = FindCat(lifecycle, catInstanceId)) cat->ExitCatPlayActionState();
}

}  // namespace

// All three conditions matter: a cat still on its way to a nature object is not in the executing
// phase and so remains free.
bool IsNatureInteractionCat(const Handle<CatBehaviorController>& cat) {
    return cat && cat->CurrentState() == CatFsmState::Interaction &&
           cat->CurrentTarget().TargetType == CatTargetType::NatureTileObject &&
           cat->CurrentInteractionPhase() == CatInteractionPhase::Executing;
}

std::vector<std::string> CollectFreeCatInstanceIds(const Lifecycle& lifecycle) {
    std::vector<std::string> ids;
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return ids;
    for (const auto& record : save->Cats()) {
        const auto cat = FindCat(lifecycle, record->CatInstanceId);
        if (cat && !IsNatureInteractionCat(cat)) ids.push_back(record->CatInstanceId);
    }
    return ids;
}

std::string ResolveRandomCatInstanceId(const Lifecycle& lifecycle) {
    const auto ids = CollectFreeCatInstanceIds(lifecycle);
    return ids.empty() ? std::string() : Random::Shared().Pick(ids);
}

Handle<SceneObject> ResolveCatTransform(const Lifecycle& lifecycle, const std::string& catInstanceId) {
    const auto cat = FindCat(lifecycle, catInstanceId);
    return cat ? &cat->Object() : nullptr;
}

bool TryEnterCatPlayActionState(const Lifecycle& lifecycle, const std::string& catInstanceId, int catPlayActionId) {
    const auto cat = FindCat(lifecycle, catInstanceId);
    if (!cat) return false;
    // Counting up cancels an exit still pending from the previous game. It happens only for a cat
    // that was found, so a failed entry leaves that exit in force.
    ++(*GamesBegun)[catInstanceId];
    cat->EnterCatPlayActionState(catPlayActionId);
    return true;
}

void ExitCatPlayActionStateDelayed(const Lifecycle& lifecycle, const std::string& catInstanceId) {
    if (!catInstanceId.empty()) ExitAfterDelay(lifecycle, catInstanceId).Forget();
}

}  // namespace qm::CatPlayPartner
