/*
 * Shows the stray feeding spot as the save has it: feed put out, a bubble, and the cat that has
 * arrived. Refreshes pass through ApplyStateVisuals, which drives these three from the same
 * StrayFeedSaveDomain. Two flags override the save for a time: one while the feed window is open,
 * one after an adoption has been reported. The cat needs an initialised controller for its seat,
 * so the controller's OnInitialized triggers another refresh.
 */
#include "town/facilities/StrayFeedStationBehavior.h"

#include <fmt/format.h>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/care/StrayFeedLogic.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/preview/TileObjectWorldCatSpineBinding.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

const StrayFeedSaveDomain* StrayFeedOf(const PlayerSaveData* save) {
    return save ? &save->StrayFeed() : nullptr;
}

// Accepts null, so a missing save reads as no arrival.
bool HasArrival(const StrayFeedSaveDomain* strayFeed) {
    return strayFeed && strayFeed->State == StrayFeedState::Arrived;
}

}  // namespace

QM_COMPONENT(TileObject4003StrayFeedStationBehavior);

TileObject4003StrayFeedStationBehavior::TileObject4003StrayFeedStationBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::StrayFeedStationTileObjectId, .Feature = FeatureType::StrayFeed}) {}

// Inactive objects are searched too, so the station is found even while it is switched off.
Handle<TileObject4003StrayFeedStationBehavior> TileObject4003StrayFeedStationBehavior::Find() {
    return Scenes::FindComponent<TileObject4003StrayFeedStationBehavior>(Inactive::Include);
}

void TileObject4003StrayFeedStationBehavior::Bind(Fields& fields) {
    TileObjectRegionPresetBehavior::Bind(fields);
    fields.Optional("_feedPlacedVisual", _feedPlacedVisual);
    fields.Value("_arrivalCatPrefab", _arrivalCatPrefab);
}

void TileObject4003StrayFeedStationBehavior::OnEnable() {
    SubscribeInitialized();
    TileObjectRegionPresetBehavior::OnEnable();
}

void TileObject4003StrayFeedStationBehavior::Start() {
    // The town adds the controller after the art, so it may only be there now.
    SubscribeInitialized();
    TileObjectRegionPresetBehavior::Start();
}

// Called from both OnEnable and Start; the check on the held subscription keeps the second call
// from watching twice.
void TileObject4003StrayFeedStationBehavior::SubscribeInitialized() {
    EnsureTileObjectController();
    // The stray sits at a seat, which the controller knows only once it is initialised.
    if (const auto controller = TileObjectController(); controller && !_initializedSubscription)
        _initializedSubscription = controller->OnInitialized.Watch([this] { Refresh(); });
}

void TileObject4003StrayFeedStationBehavior::OnDisable() {
    TileObjectRegionPresetBehavior::OnDisable();
    _initializedSubscription.Run();
    DespawnArrivalCat();
}

bool TileObject4003StrayFeedStationBehavior::EvaluateUnlocked(const PlayerSaveData*) {
    return ResolveUnlockedForRender(ResolvePresetRegionIndex(GameConstants::StrayFeedStationTileObjectId),
                                    GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::StrayFeed));
}

// The save check comes first, so a refresh without a save doesn't use up the first evaluation. The
// first refresh with one sees the old flag as false and only raises it; from the second on, a
// change from locked to unlocked marks the pool as due.
void TileObject4003StrayFeedStationBehavior::OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) {
    // A porch that opens during play gets its strays at once; one that was open at start, when food first goes out.
    // A refresh comes in the middle of the purchase that opened it, so the pool is written after it.
    if (save && std::exchange(_hasEvaluatedUnlockState, true) && isUnlocked && !wasUnlocked) _isPoolDue = true;
    ApplyStateVisuals(StrayFeedOf(save));
}

void TileObject4003StrayFeedStationBehavior::Update() {
    // The flag is lowered as it is read, so one unlock leads to at most one EnsurePool call and
    // not one per frame.
    if (!std::exchange(_isPoolDue, false)) return;
    if (PlayerSaveData* save = FindCurrentSave()) GameLogic::StrayFeed().EnsurePool(*save);
}

void TileObject4003StrayFeedStationBehavior::ApplyStateVisuals(const StrayFeedSaveDomain* strayFeed) {
    // Once the save no longer reports an arrival, the adoption has gone through and the next stray
    // may show. This must precede ApplyBubble and ApplyArrivedCat, which both read the flag.
    if (!HasArrival(strayFeed)) _arrivalAdoptedSuppressed = false;
    SetActive(_feedPlacedVisual, strayFeed && IsUnlocked() && strayFeed->State != StrayFeedState::Idle);
    ApplyBubble(strayFeed);
    ApplyArrivedCat(strayFeed);
}

void TileObject4003StrayFeedStationBehavior::ApplyBubble(const StrayFeedSaveDomain* strayFeed) {
    if (_isStrayFeedWindowOpen || _arrivalAdoptedSuppressed || !strayFeed || !IsUnlocked() ||
        strayFeed->State == StrayFeedState::Waiting)
        return DespawnBubble();
    const auto bubble = EnsureBubbleSpawned();
    const auto stray = bubble ? bubble->GetComponent<StrayFeedBubble>() : nullptr;
    if (stray) {
        // Waiting has already returned above, so Idle asks for feed and what remains shows the
        // cat.
        stray->SetMode(strayFeed->State == StrayFeedState::Idle ? StrayFeedBubble::BubbleMode::Feed
                                                                : StrayFeedBubble::BubbleMode::Cat);
    }
}

void TileObject4003StrayFeedStationBehavior::ApplyArrivedCat(const StrayFeedSaveDomain* strayFeed) {
    // An arrival with a cat id below 1 has nothing to draw and is treated like no arrival.
    if (!HasArrival(strayFeed) || !IsUnlocked() || strayFeed->ArrivedCatId < 1) return DespawnArrivalCat();
    const auto controller = TileObjectController();
    // Leaves things as they are until the controller is initialised; the refresh from
    // OnInitialized then comes back here.
    if (!controller || !controller->IsInitialized() || _arrivalAdoptedSuppressed) return;
    // Refreshes are frequent, so a cat that already stands there with the same id is kept and not
    // rebuilt. A different id replaces it.
    if (_spawnedArrivalCat && _spawnedArrivalCatId == strayFeed->ArrivedCatId) return;
    DespawnArrivalCat();
    SpawnArrivalCat(strayFeed->ArrivedCatId, strayFeed->ArrivedBodyShape, strayFeed->ArrivedTailLength);
}

void TileObject4003StrayFeedStationBehavior::SpawnArrivalCat(int catId, CatBodyShape bodyShape,
                                                             CatTailLength tailLength) {
    if (!_arrivalCatPrefab) {
        Log::Warning(
            "[StrayFeed] 도착 고양이 스폰 실패 — _arrivalCatPrefab(WorldCatSpine 프리팹)이 지정되지 않았습니다.");
        return;
    }
    const auto controller = TileObjectController();
    // Parented to the controller where there is one, because the seat position below is local to
    // it.
    const auto cat = _arrivalCatPrefab->Instantiate(controller ? ObjectRef(controller) : ObjectRef(this));
    if (!cat) return;
    cat->SetName(fmt::format("StrayFeedArrivalCat_{}", catId));
    // The stray takes slot 0. Without a controller or a position for that slot, it stands at its
    // parent's origin.
    const Vec2 seat = controller ? controller->TryGetSlotLocalPosition(0).value_or(Vec2(0)) : Vec2(0);
    cat->SetLocalPosition(Vec3(seat, 0));

    _spawnedArrivalCat = cat->GetComponent<WorldCatSpine>();
    if (!_spawnedArrivalCat) _spawnedArrivalCat = cat->AddComponent<WorldCatSpine>();
    _spawnedArrivalBinding = cat->GetComponent<TileObjectWorldCatSpineBinding>();
    if (!_spawnedArrivalBinding) _spawnedArrivalBinding = cat->AddComponent<TileObjectWorldCatSpineBinding>();
    _spawnedArrivalCatId = catId;

    // True only with a controller, which is why the last block may use the controller unchecked.
    // In the skeletal case no sprite animation name is picked and the cat is bound to the object's
    // bones instead.
    const bool isSkeletal = controller && controller->HasSkeletalInteraction();
    const std::string animation =
        controller && !isSkeletal ? controller->TryGetRandomSpriteAnimationName().value_or("") : std::string();
    bool flipX = false;
    int sortingOrder = 0;
    if (controller) {
        const SeatSettings& seatSettings = controller->GetSettingsForSlot(0);
        // The forced direction turns with the object: Left gives no flip on an unflipped object
        // and a flip on a flipped one, and Right gives the reverse. Other settings leave flipX
        // false.
        if (seatSettings.ForcedFacingDirection == InteractionFacingDirection::Left) flipX = controller->IsFlippedX();
        if (seatSettings.ForcedFacingDirection == InteractionFacingDirection::Right) flipX = !controller->IsFlippedX();
        // One step from the object's own order: at 10 the cat is drawn at 9 when Behind and at 11
        // otherwise.
        sortingOrder = controller->GetCurrentSortingOrder() +
                       (seatSettings.SortingMode == InteractionSortingMode::Behind ? -1 : 1);
    }
    _spawnedArrivalCat->Setup(catId, animation, flipX, sortingOrder, true, {}, bodyShape, tailLength);

    if (isSkeletal) {
        _spawnedArrivalBinding->SetBoneBindingTarget(controller);
        // Subscribed before the interaction animation plays, so that events raised as it starts
        // reach the binding.
        _spawnedArrivalBinding->SubscribeTileObjectSpineEvents(controller->SkeletalAnimation());
        controller->PlayInteractionAnimation();
    }
}

// Can be called with nothing spawned, as each handle is checked first. Both components are cleaned
// up before the object is destroyed, and the id goes back to 0 so that ApplyArrivedCat spawns
// afresh, even for the same cat.
void TileObject4003StrayFeedStationBehavior::DespawnArrivalCat() {
    if (_spawnedArrivalBinding) _spawnedArrivalBinding->Cleanup();
    _spawnedArrivalBinding = nullptr;
    if (_spawnedArrivalCat) {
        _spawnedArrivalCat->Cleanup();
        DestroyObject(_spawnedArrivalCat->Object());
    }
    _spawnedArrivalCat = nullptr;
    _spawnedArrivalCatId = 0;
}

void TileObject4003StrayFeedStationBehavior::NotifyArrivalAdopted() {
    // The save may still say Arrived at this point; without the flag the next refresh would bring
    // the cat and its bubble back.
    _arrivalAdoptedSuppressed = true;
    DespawnArrivalCat();
    DespawnBubble();
}

// Lifts the suppression first, since the refresh that follows reads it. The cat was destroyed on
// adoption, so it is spawned anew from the save.
void TileObject4003StrayFeedStationBehavior::NotifyArrivalAdoptionFailed() {
    _arrivalAdoptedSuppressed = false;
    Refresh();
}

void TileObject4003StrayFeedStationBehavior::NotifyStrayFeedWindowState(bool isOpen) {
    // Stored before anything else because ApplyBubble reads it, and because refreshes during the
    // window's life must keep the bubble away. Closing restores only the bubble; the cat isn't
    // touched.
    _isStrayFeedWindowOpen = isOpen;
    if (isOpen) return DespawnBubble();
    ApplyBubble(StrayFeedOf(FindCurrentSave()));
}

void TileObject4003StrayFeedStationBehavior::OnTileTapped() {
    // Without a UI manager the tap does nothing at all, not even move the camera.
    if (!UIManager::HasInstance()) return;
    FocusCamera();
    UIManager::Instance()->Push(WindowIds::StrayFeed, true, true).Forget();
}

}  // namespace qm
