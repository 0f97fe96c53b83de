/*
 * Follows one press on a cat from pointer down through lift, carry and drop.
 * `TryBeginCatPointerDown` remembers the cat under the finger, `BeginCatDrag` lifts it and locks
 * the camera, and `UpdateCatDrag` moves it. A drop, a cancelled drag and a cat that goes away all
 * end in `ResetCatDragTracking`, which gives the camera back. The component offers itself as
 * `ITownCatCommands` while it is enabled.
 */
#include "town/cats/touch/TownCatInputHandler.h"

#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "platform/Environment.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {

QM_COMPONENT(TownCatInputHandler);

void TownCatInputHandler::Bind(Fields& fields) {
    fields.Required("_placementSystem", _placementSystem);
    fields.Required("_townRuntimeSet", _townRuntimeSet);
    fields.Required("_catLifecycleSystem", _catLifecycleSystem);
    fields.Required("_townCameraController", _townCameraController);
    fields.Value("_catHitRadius", _catHitRadius);
    fields.Value("_catHitOffsetY", _catHitOffsetY);
    fields.Value("_commandCatSearchRadius", _commandCatSearchRadius);
    fields.Value("_commandMoveSpeed", _commandMoveSpeed);
    fields.Value("_catAlertOffsetY", _catAlertOffsetY);
    fields.Value("_commandClickParticlePrefab", _commandClickParticlePrefab);
    fields.Value("_commandClickParticleLifeTime", _commandClickParticleLifeTime);
    fields.Value("_commandCatAlertPrefab", _commandCatAlertPrefab);
    fields.Value("_commandCatAlertLifeTime", _commandCatAlertLifeTime);
    fields.Optional("_commandEffectRoot", _commandEffectRoot);
}

void TownCatInputHandler::OnEnable() {
    SceneServices::Register<ITownCatCommands>(this);
}

// Switching off in the middle of a drag has to end it here, or the camera would keep its input
// lock.
void TownCatInputHandler::OnDisable() {
    SceneServices::Unregister<ITownCatCommands>(this);
    UnbindCatFocusWindow();
    _focusedCatInstanceId.clear();
    ResetCatDragTracking();
}

// The search point is lowered to paw height before cats are compared with it. With an offset of
// 0.5 and a radius of 0.6, a press at y 3 looks for cats within 0.6 of y 2.5.
Handle<CatBehaviorController> TownCatInputHandler::FindCatAt(Vec3 worldPosition) const {
    return _townRuntimeSet->TryGetNearestCat(worldPosition - Vec3(0, _catHitOffsetY, 0), _catHitRadius);
}

std::string TownCatInputHandler::NameOf(Cat& cat) const {
    return _catLifecycleSystem->TryGetCatInstanceId(cat).value_or(cat.Object().Name());
}

// Writes one log line a frame, and only when the environment asks for it and the log lets debug
// lines through.
void TownCatInputHandler::LateUpdate() {
    // Where a finger goes for each cat, in the window's pixels from its top left, for measuring presses from outside.
    if (!Environment::Current().LogsCatPoints || Log::Filter() > LogLevel::Debug) return;
    if (!_townCameraController || !_townCameraController->TargetCamera()) return;
    const Camera& camera = *_townCameraController->TargetCamera();
    std::string line;
    for (const auto& cat : _townRuntimeSet->GetRegisteredCats()) {
        const auto figure = cat->Object().GetComponentInChildren<WorldCatSpine>();
        if (!figure) continue;
        line += fmt::format(" {}:{}", NameOf(*cat), EnumName(cat->CurrentState()));
        for (const Vec2 point : figure->PointsToPress()) {
            const Vec2 at = camera.WorldToScreenPoint(point);
            line += fmt::format(":{:.0f}:{:.0f}", at.x, Screen::Height() - at.y);
        }
    }
    Log::Debug("[TownCatInputHandler] cats drawn at{}", line);
}

// Lifts nothing yet; the result only says whether a cat is under the finger. Resetting first ends
// a drag whose release never arrived.
bool TownCatInputHandler::TryBeginCatPointerDown(Vec3 worldPosition) {
    ResetCatDragTracking();
    _dragCandidateCat = FindCatAt(worldPosition);
    Log::Debug("[TownCatInputHandler] pressed at {:.2f} {:.2f}, {}", worldPosition.x, worldPosition.y,
               _dragCandidateCat ? "on " + NameOf(*_dragCandidateCat) : std::string("on no cat"));
    return static_cast<bool>(_dragCandidateCat);
}

// Asked again at each step of a drag, because the cat can go or be switched off between press and
// drop.
bool TownCatInputHandler::CanCarryCandidate() const {
    return _dragCandidateCat && _dragCandidateCat->IsActiveAndEnabled();
}

void TownCatInputHandler::BeginCatDrag(Vec3 worldPosition, Handle<TownCameraController> camera) {
    if (!CanCarryCandidate()) return ResetCatDragTracking();
    // A repeated call during a drag must not play the sound or record the lift again.
    if (_isCatDragActive) return;

    if (camera) {
        camera->SetExternalInputLocked(true);
        camera->SuspendFocusFollow();
        // Remembered so that the reset unlocks the very camera that was locked here. Without a
        // camera the drag still works, and there is nothing to unlock.
        _dragLockedCameraController = camera;
    }
    PlayCatSelectSfx(*_dragCandidateCat);
    _dragCandidateCat->BeginDrag(worldPosition);
    _isCatDragActive = true;
    Log::Debug("[TownCatInputHandler] lifted {}", NameOf(*_dragCandidateCat));
    if (const auto happiness = SceneServices::TryGet<IHappinessGain>()) happiness->RecordLift(*_dragCandidateCat);
}

void TownCatInputHandler::UpdateCatDrag(Vec3 worldPosition) {
    if (!_isCatDragActive) return;
    // A cat lost on the way ends the drag, which also frees the camera.
    if (!CanCarryCandidate()) return ResetCatDragTracking();
    _dragCandidateCat->UpdateDragPosition(worldPosition);
}

void TownCatInputHandler::EndCatDrag(Vec3 worldPosition, Vec3Int dropCell) {
    if (_isCatDragActive && CanCarryCandidate()) {
        // The cell under the finger decides the seat. If it holds no object, or one that cats may
        // not mount, the cat is put down at the world position instead.
        const auto seat = TryResolveTappedTileObject(dropCell);
        if (seat && IsTileObjectMountAllowed(*seat)) {
            _dragCandidateCat->TryEndDragToTileObject(worldPosition, TargetOf(*seat));
        } else {
            _dragCandidateCat->EndDrag(worldPosition);
        }
    }
    ResetCatDragTracking();
}

// Can be called at any time: with nothing pressed, lifted or locked it changes nothing.
void TownCatInputHandler::ResetCatDragTracking() {
    if (_isCatDragActive && CanCarryCandidate()) _dragCandidateCat->EndDrag(_dragCandidateCat->Object().Position());
    _dragCandidateCat = {};
    _isCatDragActive = false;
    // The field is emptied before the camera is called, so a second reset finds nothing to unlock.
    if (const auto camera = std::exchange(_dragLockedCameraController, {})) {
        camera->SetExternalInputLocked(false);
        camera->ResumeFocusFollow();
    }
}

void TownCatInputHandler::PlayCatSelectSfx(const Cat& cat) {
    // Both references point into a `std::map`, so the insertion for the default index leaves
    // `ownKeys` valid. A container that moves its elements would break this.
    const auto& ownKeys = GetCatSelectSfxKeys(cat.CatIndex());
    const auto& keys = ownKeys.empty() ? GetCatSelectSfxKeys(DefaultCatSelectSoundIndex) : ownKeys;
    if (!keys.empty()) PlaySfx(Random::Shared().Pick(keys));
}

// Looks for clips only the first time an index is asked for. An empty list is kept too, so a cat
// without clips is not searched for again. Gaps do not stop the loop: if only variants 0 and 2
// exist for index 3, the list holds `Cat/sfx_cat_select_3_0` and `Cat/sfx_cat_select_3_2`.
const std::vector<std::string>& TownCatInputHandler::GetCatSelectSfxKeys(int catIndex) {
    const auto [entry, isNew] = _catSelectSfxKeysByIndex.try_emplace(catIndex);
    for (int variant = 0; isNew && variant < MaxCatSelectSoundVariantCount; ++variant) {
        std::string key = fmt::format("Cat/sfx_cat_select_{}_{}", catIndex, variant);
        if (AudioClip::Load(fmt::format("{}/{}", SoundManager::SfxRootPath, key)))
            entry->second.push_back(std::move(key));
    }
    return entry->second;
}

}  // namespace qm
