/*
 * Carries each cat's look from its save record to its WorldCatSpine. A spawn event dresses that
 * one cat, while enabling and save changes walk all the records in the save. Both paths end in
 * Dress, which compares before it applies. ICatLifecycleEvents is looked up once, in OnEnable, so
 * it has to be in SceneServices by then.
 */
#include "town/cats/life/CatSkinSystem.h"

#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "framework/core/SceneServices.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

void Dress(const CatBehaviorController& cat, const CatSaveRecord& record) {
    // Inactive children are searched too, so a cat whose picture is hidden is dressed as well.
    const auto view = cat.Object().GetComponentInChildren<WorldCatSpine>(Inactive::Include);
    const WorldCatSpine::Look look{record.CatId, CatSkinLogic::GetAllEquippedSkinIds(record), record.BodyShape,
                                   record.TailLength};
    // A save change of any kind brings the spawned cats through here, so one that already wears
    // this look is left alone.
    if (view && view->CurrentLook() != look) {
        view->ApplySkin(look.CatId, look.EquippedSkinIds, look.BodyShape, look.TailLength);
    }
}

}  // namespace

QM_COMPONENT(CatSkinSystem);

void CatSkinSystem::OnEnable() {
    if (const auto lifecycle = SceneServices::TryGet<ICatLifecycleEvents>()) {
        _spawns = lifecycle->OnCatSpawned.Watch(&HandleCatSpawned);
    }
    if (FindCurrentSave()) _saveChanges = SaveDataController::Notifier()->OnChanged.Watch(&RefreshAllSpawnedCats);
    // Cats that were spawned before the watch began are caught up here.
    RefreshAllSpawnedCats();
}

void CatSkinSystem::OnDisable() {
    _spawns.Run();
    _saveChanges.Run();
}

void CatSkinSystem::HandleCatSpawned(const std::string& instanceId, Handle<CatBehaviorController> cat) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !cat) return;
    if (const auto record = CatSpawnLogic::TryFindOwnedCatByInstanceId(*save, instanceId)) Dress(*cat, *record);
}

void CatSkinSystem::RefreshAllSpawnedCats() {
    PlayerSaveData* save = FindCurrentSave();
    const auto query = SceneServices::TryGet<ICatLifecycleQuery>();
    if (!save || !query) return;
    for (const auto& record : save->Cats()) {
        if (const auto cat = query->TryGetSpawnedCat(record->CatInstanceId)) Dress(*cat, *record);
    }
}

}  // namespace qm
