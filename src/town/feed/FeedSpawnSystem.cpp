/*
 * Grows feed on the farm's spots over time and lets the player harvest it. The save's list of
 * occupied slot ids is the truth, and the slots in the scene are brought into line with it. A tick
 * adds ids to the list and then syncs every slot; a harvest removes one id, clears its slot and
 * pays the reward. Slots register themselves, and the system also gathers those enabled before it,
 * so either may start first.
 */
#include "town/feed/FeedSpawnSystem.h"

#include <algorithm>
#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/camera/ITownCamera.h"
#include "town/feed/FeedSpawnSlot.h"
#include "town/rules/care/FeedLogic.h"
#include "town/rules/care/FeedSpawnLogic.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/ShortCutButtonWindow.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

// Takes the first match in the order of registration. Handles are dereferenced unchecked, so the
// list may hold only living slots; FeedSpawnSlot leaves it in OnDisable.
template <class Predicate>
Handle<FeedSpawnSlot> FirstOf(const std::vector<Handle<FeedSpawnSlot>>& slots, Predicate matches) {
    const auto found = std::ranges::find_if(slots, [&](const auto& slot) { return matches(*slot); });
    return found != slots.end() ? *found : nullptr;
}

std::optional<Vec3> PositionOf(const Handle<FeedSpawnSlot>& slot) {
    return slot ? std::optional(slot->Object().Position()) : std::nullopt;
}

bool IsOccupied(const FeedSaveDomain& farm, const FeedSpawnSlot& slot) {
    return std::ranges::count(farm.SpawnOccupiedSlotIds, slot.SlotId()) > 0;
}

void SyncSlotVisual(FeedSpawnSlot& slot, const FeedSaveDomain& farm) {
    if (!IsOccupied(farm, slot)) return slot.SetSpawned(false);
    // Feed already on show is left as it is, so the icon is looked up only when a slot goes from
    // bare to grown.
    if (slot.HasSpawnedFeed()) return;
    const FeedData* feed = GameLogic::Feed().GetFeedData(slot.FeedIndex());
    // Feed without data or an icon is still shown, with the picture the slot already has.
    slot.SetSpawned(true, feed && !feed->IconPath.empty() ? Sprite::Load(feed->IconPath) : nullptr);
}

void FloatUp(const GameItem& reward, Vec2 worldPosition) {
    const auto view = SceneServices::TryGet<ITownCamera>();
    // Only the effect is skipped here; the reward has been paid before this is called.
    if (!view || !CollectEffectManager::HasInstance()) return;
    CollectEffectManager::Instance()->PlayFloatUpEffect(reward,
                                                        view->TargetCamera()->WorldToScreenPoint(worldPosition));
}

void LookAtNextFeed() {
    // Runs when the shortcut is pressed, perhaps long after the harvest, so the next feed is
    // looked up again and may be gone by then.
    const auto farm = SceneServices::TryGet<IFeedSpawnQuery>();
    const auto view = SceneServices::TryGet<ITownCamera>();
    const auto position = farm ? farm->TryGetAnySpawnedFarmFeedFocusPosition() : std::nullopt;
    if (!position || !view) return;
    view->SetOrthoSizeToMinimum(false);
    view->FocusOnWorldPositionForSeconds(*position, FeedSpawnSystem::NextFeedFocusHoldSeconds,
                                         GameConstants::TileObjectFocusViewportY);
}

}  // namespace

QM_COMPONENT(FeedSpawnSystem);

void FeedSpawnSystem::OnEnable() {
    SceneServices::Register<IFeedSpawnQuery>(this);
    SceneServices::Register<IFeedSlotRegistry>(this);
    SceneServices::Register<IFeedHarvestTarget>(this);
    // Covers slots that were enabled before the registry existed. One that also registers itself
    // is not added twice.
    for (const auto& slot : Scenes::FindComponents<FeedSpawnSlot>()) {
        if (slot->IsActiveAndEnabled()) RegisterSlot(*slot);
    }
}

void FeedSpawnSystem::OnDisable() {
    SceneServices::Unregister<IFeedSpawnQuery>(this);
    SceneServices::Unregister<IFeedSlotRegistry>(this);
    SceneServices::Unregister<IFeedHarvestTarget>(this);
    _slots.clear();
}

void FeedSpawnSystem::RegisterSlot(FeedSpawnSlot& slot) {
    if (slot.SlotId().empty()) return;
    const auto holder = FirstOf(_slots, [&](const FeedSpawnSlot& it) { return it.SlotId() == slot.SlotId(); });
    // Two slots with one id would share one entry in the save, so the first keeps it and the other
    // is refused. The same slot registering again is only synced.
    if (holder && holder.Get() != &slot) {
        return Log::Error("[FeedSpawnSystem] 중복 SlotId({})가 등록되었습니다. 씬 배치 확인. name={}", slot.SlotId(),
                          slot.Object().Name());
    }
    if (!holder) _slots.emplace_back(&slot);
    // While the farm is closed its spots stay bare, whatever the save says has grown there.
    const PlayerSaveData* save = FindCurrentSave();
    if (save && FeedLogic::IsFeedingStationUnlocked(*save)) SyncSlotVisual(slot, save->Feed());
}

void FeedSpawnSystem::UnregisterSlot(FeedSpawnSlot& slot) {
    std::erase(_slots, Handle(&slot));
}

void FeedSpawnSystem::Update() {
    _tickTimer += Time::Delta();
    if (_tickTimer < TickIntervalSec) return;
    // Starts again from zero, so after a long frame there is one tick and not several. Growth over
    // a longer gap is worked out from the saved stamp.
    _tickTimer = 0;
    Tick(ServerTimeProvider::UtcNow());
}

void FeedSpawnSystem::Tick(DateTime nowUtc) {
    PlayerSaveData* save = FindCurrentSave();
    // Leaving before the first-fill flag is touched keeps that fill for a tick that has slots and
    // an open farm.
    if (!save || _slots.empty() || !FeedLogic::IsFeedingStationUnlocked(*save)) return;
    const FeedConfigData* config = GameLogic::Feed().GetConfig();
    if (!config) return;
    FeedSaveDomain& farm = save->Feed();

    // A copy, because it is thinned out and shuffled below while _slots keeps its order.
    auto empty = _slots;
    std::erase_if(empty, [&](const auto& slot) { return IsOccupied(farm, *slot); });
    const int emptyCount = static_cast<int>(empty.size());
    // The exchange reads the flag and sets it in one go, so the full first fill happens once per
    // save. With 6 empty slots that tick fills all 6; later ticks go by the time since the last
    // stamp.
    const bool isFirstFill = !std::exchange(farm.IsInitialSpawnRefillCompleted, true);
    const FeedSpawnStepResult step =
        isFirstFill ? FeedSpawnStepResult{emptyCount, nowUtc}
                    : FeedSpawnLogic::CalculateCatchUp(FeedSpawnLogic::TryParseUtc(farm.SpawnLastSpawnAt), nowUtc,
                                                       config->SpawnIntervalSec, emptyCount);

    // Shuffling first makes the leading SpawnCount entries a random choice without repeats.
    // SpawnCount must not exceed emptyCount, since the loop below indexes the list unchecked.
    if (step.SpawnCount > 0) Random::Shared().Shuffle(empty);
    for (int i = 0; i < step.SpawnCount; ++i) farm.SpawnOccupiedSlotIds.push_back(empty[i]->SlotId());
    farm.SpawnLastSpawnAt = FeedSpawnLogic::FormatUtc(step.NewLastSpawnAtUtc);
    for (const auto& slot : _slots) SyncSlotVisual(*slot, farm);
    // A full farm moves its stamp every second, which is not worth a save of its own.
    if (isFirstFill || step.SpawnCount > 0) save->MarkDirty();
}

bool FeedSpawnSystem::TryHarvestAt(Vec3 worldPosition) {
    PlayerSaveData* save = FindCurrentSave();
    // Where tap circles overlap, the slot registered first wins, and one tap harvests one slot.
    // Bare slots are passed over and do not block a ripe one behind them.
    const auto tapped =
        FirstOf(_slots, [&](const FeedSpawnSlot& it) { return it.HasSpawnedFeed() && it.IsTapInside(worldPosition); });
    if (!save || !tapped) return false;
    Harvest(*tapped, *save);
    return true;
}

void FeedSpawnSystem::Harvest(FeedSpawnSlot& slot, PlayerSaveData& save) {
    const Vec2 position = slot.Object().Position();
    // The id leaves the save and the slot is cleared before anything else, so a second tap finds
    // nothing to harvest here.
    std::erase(save.Feed().SpawnOccupiedSlotIds, slot.SlotId());
    slot.SetSpawned(false);

    // The slot is emptied even if its feed has no data or yields nothing; only the reward, the
    // sound and the floating item are left out.
    if (const FeedData* feed = GameLogic::Feed().GetFeedData(slot.FeedIndex()); feed && feed->AmountPerHarvest > 0) {
        const GameItem reward{GameItemType::Feed, feed->AmountPerHarvest, feed->Index};
        GameLogic::Reward().EarnGameItem(reward, GameItemSource::FeedHarvest);
        PlaySfx(HarvestSfxKey);
        FloatUp(reward, position);
    }
    save.MarkDirty();
    TownWorldParticleSystem::FindOrCreateInstance()->PlayFirework(position);
    // This slot is already bare, so the query can only find other feed. The shortcut is offered
    // only if some is left.
    if (TryGetAnySpawnedFarmFeedFocusPosition()) {
        ShortCutButtonWindow::Show(Localize("UI/FeedingStation/NextFarmFeedButton"), LookAtNextFeed);
    }
}

bool FeedSpawnSystem::HasSpawnedFeed(int feedIndex) const {
    return std::ranges::any_of(_slots,
                               [&](const auto& it) { return it->FeedIndex() == feedIndex && it->HasSpawnedFeed(); });
}

std::optional<Vec3> FeedSpawnSystem::TryGetFocusPosition(int feedIndex) const {
    // If any slot of this kind is ripe, only ripe ones match; otherwise any slot of the kind does.
    // With a bare slot first and a ripe one second, the second is chosen. Without a slot of the
    // kind there is no position.
    const bool isRipe = HasSpawnedFeed(feedIndex);
    return PositionOf(FirstOf(
        _slots, [&](const FeedSpawnSlot& it) { return it.FeedIndex() == feedIndex && it.HasSpawnedFeed() == isRipe; }));
}

std::optional<Vec3> FeedSpawnSystem::TryGetAnySpawnedFarmFeedFocusPosition() const {
    return PositionOf(FirstOf(_slots, [](const FeedSpawnSlot& it) { return it.HasSpawnedFeed(); }));
}

}  // namespace qm
