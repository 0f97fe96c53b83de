#include "town/cats/flows/CatPlayPartner.h"

#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/tasks/Waits.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/rules/cats/CatPlayActionLogic.h"

namespace qm::CatPlayPartner {
namespace {

Handle<CatBehaviorController> FindCat(const Lifecycle& lifecycle, const std::string& catInstanceId) {
    return lifecycle && !catInstanceId.empty() ? lifecycle->TryGetSpawnedCat(catInstanceId) : nullptr;
}

Task<> ExitAfterDelay(Lifecycle lifecycle, std::string catInstanceId) {
    co_await DelayUnscaled(CatPlayActionLogic::ExitCatPlayActionDelaySeconds);
    if (const auto cat = FindCat(lifecycle, catInstanceId)) cat->ExitCatPlayActionState();
}

}  // namespace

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
    if (cat) cat->EnterCatPlayActionState(catPlayActionId);
    return static_cast<bool>(cat);
}

void ExitCatPlayActionStateDelayed(const Lifecycle& lifecycle, const std::string& catInstanceId) {
    if (!catInstanceId.empty()) ExitAfterDelay(lifecycle, catInstanceId).Forget();
}

}  // namespace qm::CatPlayPartner
