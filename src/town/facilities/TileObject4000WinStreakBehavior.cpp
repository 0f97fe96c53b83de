/*
 * Shows a running win streak on the pond and keeps the bubble that opens it. Each refresh reads
 * the streak's state from the save, sets the swans by it and hands it to the bubble. While the
 * swans are out, Update asks for a refresh every second, since a streak can run out without any
 * change to the save.
 */
#include "town/facilities/TileObject4000WinStreakBehavior.h"

#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "events/winstreak/WinStreakLogic.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {

QM_COMPONENT(TileObject4000WinStreakBehavior);

TileObject4000WinStreakBehavior::TileObject4000WinStreakBehavior()
    : TileObjectRegionPresetBehavior({.TileObjectId = GameConstants::WinStreakPondTileObjectId,
                                      .Feature = FeatureType::WinStreak,
                                      .AllowsCats = true}) {}

void TileObject4000WinStreakBehavior::Bind(Fields& fields) {
    TileObjectRegionPresetBehavior::Bind(fields);
    fields.Optional("_motherSwanObject", _motherSwanObject);
    fields.Optional("_babySwanObject", _babySwanObject);
}

void TileObject4000WinStreakBehavior::OnDisable() {
    TileObjectRegionPresetBehavior::OnDisable();
    // Also gives the pond back to the cats if a streak was running; the next refresh brings the
    // swans out again.
    SetSwansActive(false);
}

void TileObject4000WinStreakBehavior::Update() {
    if (!_areSwansActive || Time::UnscaledNow() < _nextExpireCheckTime) return;
    _nextExpireCheckTime = Time::UnscaledNow() + ExpireCheckIntervalSeconds;
    Refresh();
}

void TileObject4000WinStreakBehavior::OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool) {
    const WinStreakState state = save ? GameLogic::WinStreak().GetState(*save) : WinStreakState::Idle;
    SetSwansActive(state == WinStreakState::Active);
    // The swans above follow the streak alone; only the bubble depends on the unlock.
    if (!isUnlocked) return DespawnBubble();
    if (const auto bubble = EnsureBubbleSpawned()) {
        if (const auto streak = bubble->GetComponent<WinStreakBubble>()) streak->Refresh(state);
    }
}

void TileObject4000WinStreakBehavior::OnBubbleClicked() {
    TownFacilityEntry::OpenWinStreak();
}

void TileObject4000WinStreakBehavior::SetSwansActive(bool isActive) {
    // Set on every call, so that swans left visible in the scene are hidden by the first idle
    // refresh. The rest runs only when the state flips.
    SetActive(_motherSwanObject, isActive);
    SetActive(_babySwanObject, isActive);
    if (std::exchange(_areSwansActive, isActive) == isActive) return;
    // The refresh that brought the swans out has just read the state, so the first check can wait
    // a full interval.
    if (isActive) _nextExpireCheckTime = Time::UnscaledNow() + ExpireCheckIntervalSeconds;
    // Swans on the water leave no room for a cat by it.
    if (const auto controller = TileObjectController()) {
        controller->SetCatInteractionAllowed(!isActive);
        controller->SetRuntimeTargetEnabled(!isActive);
    }
}

}  // namespace qm
