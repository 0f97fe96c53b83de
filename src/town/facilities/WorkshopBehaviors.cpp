/*
 * Shows at the two workshops whether there is work to give. The mole workshop subtracts the
 * upgrades under way from the builders owned, seats that many figures and shows its bubble while
 * at least one builder is free. It redraws the figures on the builder event, on enabling and when
 * the unlock flips, while its bubble follows every refresh. The dye works only compares the flower
 * balances on each refresh.
 */
#include "town/facilities/WorkshopBehaviors.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {
namespace {

// Each placement in the Upgrading state ties up one builder; empty entries in the list are
// skipped.
int CountActiveConstructions(const PlayerSaveData& save) {
    return static_cast<int>(std::ranges::count_if(save.PlacedTiles(), [](const auto& placement) {
        return placement && placement->State == TileObjectState::Upgrading;
    }));
}

/// Leaves a builder who is already resting as he is, so that a refresh does not make him jump.
void EnsureResting(SkeletonAnimation& builder) {
    // A figure whose skeleton is not ready yet is left alone; a later call can still seat it.
    AnimationState* state = builder.State();
    if (!state || !builder.Skeleton()) return;
    const auto current = state->Current(0);
    const auto& names = TileObject4005MoleWorkshopBehavior::MoleBuilderIdleAnimationNames;
    // Any of the four sitting loops counts as resting, not just the one that would be picked now.
    if (current && std::ranges::find(names, current->AnimationName()) != names.end()) return;
    const std::string_view name = Random::Shared().Pick(names);
    // The pick may name a loop that this skeleton lacks; the figure then keeps what it was
    // playing.
    if (builder.HasAnimation(name)) state->SetAnimation(0, name, true);
}

}  // namespace

QM_COMPONENT(TileObject4005MoleWorkshopBehavior);
QM_COMPONENT(TileObject4009PaintWorkshopBehavior);

TileObject4005MoleWorkshopBehavior::TileObject4005MoleWorkshopBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::MoleWorkshopTileObjectId, .Feature = FeatureType::MoleWorkshop}) {}

void TileObject4005MoleWorkshopBehavior::Bind(Fields& fields) {
    TileObjectRegionPresetBehavior::Bind(fields);
    fields.Optional("_moleBuilderSpines", _moleBuilderSpines);
}

void TileObject4005MoleWorkshopBehavior::OnEnable() {
    _builderStateChanges = GameLogic::MoleWorkshop().OnBuilderStateChanged.Watch([this] {
        const PlayerSaveData* save = FindCurrentSave();
        RefreshMoleBuilders(save);
        RefreshBubble(save);
    });
    TileObjectRegionPresetBehavior::OnEnable();
    // The base call refreshes, but OnRefresh redraws the figures only when the unlock flips. After
    // a disable and enable it has not flipped, and builder events in between were missed, so the
    // figures are redrawn here.
    RefreshMoleBuilders(FindCurrentSave());
}

void TileObject4005MoleWorkshopBehavior::OnDisable() {
    _builderStateChanges.Run();
    TileObjectRegionPresetBehavior::OnDisable();
}

int TileObject4005MoleWorkshopBehavior::CountRestingBuilders(const PlayerSaveData* save) const {
    if (!save) return 0;
    // With 4 builders, 1 upgrade and 2 figures, 3 are resting and the clamp gives 2. With more
    // upgrades than builders the result is 0 and not negative.
    const int resting = save->Town().MoleBuilderCount() - CountActiveConstructions(*save);
    return std::clamp(resting, 0, static_cast<int>(_moleBuilderSpines.size()));
}

int TileObject4005MoleWorkshopBehavior::ShownBuilderCount() const {
    return static_cast<int>(std::ranges::count_if(
        _moleBuilderSpines, [](const auto& builder) { return builder && builder->Object().IsActiveSelf(); }));
}

void TileObject4005MoleWorkshopBehavior::OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) {
    // An ordinary change of the save does not touch the figures; a change in the builders' work
    // reaches them through OnBuilderStateChanged.
    if (isUnlocked != wasUnlocked) RefreshMoleBuilders(save);
    RefreshBubble(save);
}

void TileObject4005MoleWorkshopBehavior::RefreshMoleBuilders(const PlayerSaveData* save) {
    const int shown = IsUnlocked() ? CountRestingBuilders(save) : 0;
    // Figures fill up from the front of the list. An empty entry still uses up its index, so with
    // 2 to show and the first entry empty only one appears.
    for (int i = 0; i < static_cast<int>(_moleBuilderSpines.size()); ++i) {
        const auto& builder = _moleBuilderSpines[static_cast<size_t>(i)];
        if (!builder) continue;
        SetActive(builder->Object(), i < shown);
        if (i < shown) EnsureResting(*builder);
    }
}

void TileObject4005MoleWorkshopBehavior::RefreshBubble(const PlayerSaveData* save) {
    // Counted without the clamp to the figures, so the bubble shows for a free builder even if the
    // scene has no figure for him.
    const bool hasRestingBuilder = save && save->Town().MoleBuilderCount() - CountActiveConstructions(*save) > 0;
    if (IsUnlocked() && hasRestingBuilder) {
        EnsureBubbleSpawned();
    } else {
        DespawnBubble();
    }
}

void TileObject4005MoleWorkshopBehavior::OnTileTapped() {
    FocusCamera();
    TownFacilityEntry::OpenMoleWorkshop();
}

TileObject4009PaintWorkshopBehavior::TileObject4009PaintWorkshopBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::PaintWorkshopTileObjectId, .Feature = FeatureType::PaintWorkshop}) {}

void TileObject4009PaintWorkshopBehavior::OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool) {
    // Without a save there are no balances to read, and the bubble goes.
    const bool canExtract =
        save && PaintWorkshopLogic::CanExtract(save->Currency().FlowerRed(), save->Currency().FlowerYellow(),
                                               save->Currency().FlowerBlue());
    if (isUnlocked && canExtract) {
        EnsureBubbleSpawned();
    } else {
        DespawnBubble();
    }
}

void TileObject4009PaintWorkshopBehavior::OnTileTapped() {
    TownFacilityEntry::OpenPaintWorkshop();
}

void TileObject4009PaintWorkshopBehavior::OnLockedTileTapped() {
    // A tap on the shut dye works leaves only this log line; no window opens.
    Log::Info("[TileObject4009PaintWorkshopBehavior] 잠금 상태 탭 — 염색공방 미해금.");
}

}  // namespace qm
