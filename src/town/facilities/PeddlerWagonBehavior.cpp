/*
 * Shows the peddler's wagon as trading or locked and opens his trade on a tap. A refresh turns the
 * unlock result into a state, which drives the looping animations and the bubble. Taps on the
 * tile, locked or not, and on the bubble all meet in TryOpenByInteraction. While enabled, the
 * behaviour is also registered as IPeddlerWagonFocus, so other code can ask for its position.
 */
#include "town/facilities/PeddlerWagonBehavior.h"

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/bubbles/FacilityBubbles.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {

QM_COMPONENT(TileObject4008PeddlerBehavior);

TileObject4008PeddlerBehavior::TileObject4008PeddlerBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::PeddlerTileObjectId, .Feature = FeatureType::Peddler}) {}

void TileObject4008PeddlerBehavior::Bind(Fields& fields) {
    TileObjectRegionPresetBehavior::Bind(fields);
    fields.Optional("_peddlerSpine", _peddlerSpine);
}

// A row with another condition type is refused like a missing one, because its ConditionValue
// wouldn't be a region index.
int TileObject4008PeddlerBehavior::ResolveGatingRegionIndex() {
    const FeatureUnlockData* row = GameDataContainer::FeatureUnlocksByFeature().Find(FeatureType::Peddler);
    if (row && row->ConditionType == FeatureUnlockConditionType::RegionUnlocked) return row->ConditionValue;
    Log::Error(
        "[Peddler] data_feature_unlock.csv에 Peddler(RegionUnlocked) 행이 없습니다 — 해금 지역 인덱스를 해석할 수 "
        "없습니다.");
    return -1;
}

std::optional<Vec3> TileObject4008PeddlerBehavior::TryGetWagonWorldPosition() const {
    return Object().Position();
}

void TileObject4008PeddlerBehavior::OnEnable() {
    SceneServices::Register<IPeddlerWagonFocus>(this);
    TileObjectRegionPresetBehavior::OnEnable();
}

void TileObject4008PeddlerBehavior::OnDisable() {
    SceneServices::Unregister<IPeddlerWagonFocus>(this);
    TileObjectRegionPresetBehavior::OnDisable();
    // Both flags are dropped so that the first refresh after the next enable sets the animation
    // and logs the state again.
    _hasAppliedState = false;
    _hasAppliedTradeAnimation = false;
}

bool TileObject4008PeddlerBehavior::EvaluateUnlocked(const PlayerSaveData* /*save*/) {
    return ResolveUnlockedForRender(ResolveGatingRegionIndex(),
                                    GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Peddler));
}

void TileObject4008PeddlerBehavior::OnRefresh(const PlayerSaveData*, bool isUnlocked, bool) {
    const PeddlerState state = isUnlocked ? PeddlerState::Trade : PeddlerState::Locked;
    if (state == PeddlerState::Trade) {
        EnsureTradeAnimation();
        if (const auto bubble = EnsureBubbleSpawned()) {
            if (const auto peddler = bubble->GetComponent<PeddlerBubble>()) peddler->ApplyTutorialIndicator();
        }
    } else {
        DespawnBubble();
    }
    // Only the log line is held back for an unchanged state; the animation and bubble steps above
    // run on each refresh.
    if (_hasAppliedState && _lastAppliedState == state) return;
    _hasAppliedState = true;
    _lastAppliedState = state;
    Log::Info("[Peddler] 상태 적용: {} (unlocked={}, bubble={})", state, isUnlocked,
              static_cast<bool>(SpawnedBubble()));
}

// Returns without raising the flag while the skeleton isn't ready or a clip is missing, so a later
// refresh tries again. Once it succeeds, the randomly picked peddler clip stays until the
// behaviour is disabled.
void TileObject4008PeddlerBehavior::EnsureTradeAnimation() {
    if (_hasAppliedTradeAnimation || !_peddlerSpine || !_peddlerSpine->Skeleton() || !_peddlerSpine->State()) return;
    const std::string_view peddler = Random::Shared().Pick(TradePeddlerAnimations);
    const SkeletonData& data = _peddlerSpine->Skeleton()->Data();
    // Both clips are checked before either is set, so the wagon never opens without its peddler
    // moving. They run on separate tracks, 0 and 1, and so play together.
    if (!data.FindAnimation(TradeWagonAnimation) || !data.FindAnimation(peddler)) return;
    _peddlerSpine->State()->SetAnimation(WagonTrackIndex, TradeWagonAnimation, true);
    _peddlerSpine->State()->SetAnimation(PeddlerTrackIndex, peddler, true);
    _hasAppliedTradeAnimation = true;
}

void TileObject4008PeddlerBehavior::TryOpenByInteraction(std::string_view source) {
    if (!IsActiveAndEnabled()) return;
    // Locked taps arrive here too. They open nothing, but the refresh brings the visuals back in
    // line with the current unlock state.
    if (!IsUnlocked()) {
        Log::Info("[Peddler] 잠김 상태에서 입력이 들어왔습니다. Source={}, State={}", source, PeddlerState::Locked);
        return Refresh();
    }
    FocusCamera();
    TownFacilityEntry::OpenPeddler();
}

}  // namespace qm
