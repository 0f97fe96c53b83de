/*
 * Draws the station from the save's feed data and gives the tile object controller the rules by
 * which cats pick a seat, choose an animation and stay. A refresh carries the save into the bowls,
 * the bubble and the controller's permission for cats. A meal runs separately: MarkOwnerEating
 * records who eats what, and the controller's slot release turns that record into one consumed
 * unit and a happiness gain. The rules capture this object, so they are installed once and taken
 * back in OnDestroy.
 */
#include "town/facilities/FeedingStationBehavior.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/care/FeedLogic.h"
#include "town/scene/TownRenderContext.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

const FeedSaveDomain* FeedOf(const PlayerSaveData* save) {
    return save ? &save->Feed() : nullptr;
}

// False both for a slot the save doesn't have and for one that is there but empty, so callers
// needn't tell the two apart.
bool HoldsFeed(const FeedSaveDomain& feed, int slotIndex) {
    const auto* slot = feed.FindStationSlot(slotIndex);
    return slot && !slot->IsEmpty();
}

}  // namespace

QM_COMPONENT(TileObject4002FeedingStationBehavior);

TileObject4002FeedingStationBehavior::TileObject4002FeedingStationBehavior()
    : TileObjectRegionPresetBehavior({.TileObjectId = GameConstants::FeedingStationTileObjectId,
                                      .Feature = FeatureType::Feeding,
                                      .AllowsCats = true}) {}

void TileObject4002FeedingStationBehavior::Bind(Fields& fields) {
    TileObjectRegionPresetBehavior::Bind(fields);
    fields.Optional("_unlockedStateVisuals", _unlockedStateVisuals);
    fields.Optional("_slotFeedRenderers", _slotFeedRenderers);
    fields.Value("_emptyBowlBubbleOffsetPerUnlock", _emptyBowlBubbleOffsetPerUnlock);
    fields.Value("_eatDurationSec", _eatDurationSec);
}

// The controller is looked up first, since InstallCatRules does nothing without one, and the rules
// are in place before the base Start runs.
void TileObject4002FeedingStationBehavior::Start() {
    EnsureTileObjectController();
    InstallCatRules();
    TileObjectRegionPresetBehavior::Start();
}

void TileObject4002FeedingStationBehavior::OnDestroy() {
    TileObjectRegionPresetBehavior::OnDestroy();
    const auto controller = TileObjectController();
    // Nothing to take back if the rules never went in, and nothing to take them from if the
    // controller is gone.
    if (!_areCatRulesInstalled || !controller) return;
    // The rules capture this behaviour, which is going.
    controller->SetSlotAvailabilityFilter({});
    controller->SetSlotPriorityResolver({});
    controller->SetInteractionAnimationResolver({});
    controller->SetInteractionDurationResolver({});
    controller->OnSlotReleased.Unsubscribe(this);
    _areCatRulesInstalled = false;
}

// The flag is raised only once a controller is found, so a call that comes too early leaves a
// later one free to install. With the flag up, a second call returns at once and OnSlotReleased
// isn't subscribed twice.
void TileObject4002FeedingStationBehavior::InstallCatRules() {
    const auto controller = TileObjectController();
    if (_areCatRulesInstalled || !controller) return;
    _areCatRulesInstalled = true;
    controller->SetSlotAvailabilityFilter([this](int slot) { return IsCatSlotUsable(slot); });
    controller->SetSlotPriorityResolver([this](int slot) { return ResolveSlotPriority(slot); });
    // Both resolvers ask IsOwnerEating, so the animation and its length agree: an eating cat gets
    // the eat clip and _eatDurationSec, another cat gets an empty name and 0.
    controller->SetInteractionAnimationResolver(
        [this](int ownerId) { return IsOwnerEating(ownerId) ? std::string(EatAnimationName) : std::string(); });
    controller->SetInteractionDurationResolver(
        [this](int ownerId) { return IsOwnerEating(ownerId) ? _eatDurationSec : 0.0f; });
    controller->OnSlotReleased.Subscribe(this, &TileObject4002FeedingStationBehavior::HandleSlotReleased);
}

// Without a save the station's own condition counts as not met; ResolveUnlockedForRender still has
// the last word.
bool TileObject4002FeedingStationBehavior::EvaluateUnlocked(const PlayerSaveData* save) {
    return ResolveUnlockedForRender(ResolvePresetRegionIndex(GameConstants::FeedingStationTileObjectId),
                                    save && FeedLogic::IsFeedingStationUnlocked(*save));
}

void TileObject4002FeedingStationBehavior::OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool) {
    const FeedSaveDomain* feed = FeedOf(save);
    ApplyBowls(feed, isUnlocked);
    if (const auto controller = TileObjectController()) controller->SetCatInteractionAllowed(isUnlocked);
    // A missing save counts as no feed, so a station rendered as unlocked without one shows the
    // bubble.
    const bool hasFeed = feed && FeedLogic::HasAnyRegisteredFeed(*feed);
    if (isUnlocked && !hasFeed) {
        EnsureBubbleSpawned();
    } else {
        DespawnBubble();
    }
}

void TileObject4002FeedingStationBehavior::ApplyBowls(const FeedSaveDomain* feed, bool isUnlocked) {
    // Without feed data one bowl is assumed open. With UnlockedSlotCount 2 and three visuals,
    // bowls 0 and 1 show and bowl 2 is hidden; while locked, all are hidden.
    const int unlockedBowls = feed ? feed->UnlockedSlotCount : 1;
    for (int i = 0; i < static_cast<int>(_unlockedStateVisuals.size()); ++i) {
        SetActive(_unlockedStateVisuals[i], isUnlocked && i < unlockedBowls);
    }
    for (int i = 0; i < static_cast<int>(_slotFeedRenderers.size()); ++i) {
        const Handle<SpriteRenderer>& renderer = _slotFeedRenderers[i];
        if (!renderer) continue;
        // The order matters: the null check on feed and the HoldsFeed test come before
        // StationSlots[i] is dereferenced in the next step.
        const bool isShown = feed && isUnlocked && i < unlockedBowls && HoldsFeed(*feed, i);
        SpriteRef sprite = isShown ? LoadWorldSprite(feed->StationSlots[i]->FeedIndex) : nullptr;
        // Visibility follows the loaded sprite and not the slot, so a feed without a world sprite
        // hides its renderer instead of leaving the previous feed's picture up.
        SetActive(renderer->Object(), static_cast<bool>(sprite));
        if (sprite) renderer->SetSprite(std::move(sprite));
    }
}

// Cached by path, so feeds that share a sprite share one entry. Whatever Load returns is stored,
// an empty result included, so a path is loaded once in this behaviour's lifetime.
SpriteRef TileObject4002FeedingStationBehavior::LoadWorldSprite(int feedIndex) {
    const FeedData* row = GameLogic::Feed().GetFeedData(feedIndex);
    if (!row || row->WorldSpritePath.empty()) return nullptr;
    const auto cached = _feedSpriteCache.find(row->WorldSpritePath);
    if (cached != _feedSpriteCache.end()) return cached->second;
    return _feedSpriteCache[row->WorldSpritePath] = Sprite::Load(row->WorldSpritePath);
}

Vec3 TileObject4002FeedingStationBehavior::BubbleOffset() const {
    const PlayerSaveData* save = FindCurrentSave();
    // The first bowl is covered by the base offset. With three open bowls extraBowls is 2, and the
    // bubble moves by twice the per-unlock offset.
    const int extraBowls = save ? save->Feed().UnlockedSlotCount - 1 : 0;
    return TileObjectRegionPresetBehavior::BubbleOffset() + _emptyBowlBubbleOffsetPerUnlock * float(extraBowls);
}

void TileObject4002FeedingStationBehavior::OnTileTapped() {
    if (!UIManager::HasInstance()) return;
    FocusCamera();
    UIManager::Instance()->Push(WindowIds::FeedingStation, true, true).Forget();
}

// A slot must lie within both the fixed station size and the bowls opened so far: with two open, 0
// and 1 pass while 2 and -1 fail. Feed isn't asked for here; an empty bowl only lowers the
// priority.
bool TileObject4002FeedingStationBehavior::IsCatSlotUsable(int slotIndex) const {
    const PlayerSaveData* save = FindCurrentSave();
    return IsUnlocked() && save && slotIndex >= 0 && slotIndex < FeedSaveDomain::StationSlotCount &&
           slotIndex < save->Feed().UnlockedSlotCount;
}

int TileObject4002FeedingStationBehavior::ResolveSlotPriority(int slotIndex) const {
    const PlayerSaveData* save = FindCurrentSave();
    return save && HoldsFeed(save->Feed(), slotIndex) ? 1 : 0;
}

// A recorded meal wins over the bowl's present content, so a cat goes on eating if its bowl is
// emptied meanwhile. Without a record, the seat the owner holds decides: it must be an open bowl
// with feed in it.
bool TileObject4002FeedingStationBehavior::IsOwnerEating(int ownerId) const {
    if (_pendingEatByOwnerId.contains(ownerId)) return true;
    const PlayerSaveData* save = FindCurrentSave();
    const auto controller = TileObjectController();
    if (!save || !controller) return false;
    const auto slot = controller->TryGetOwnerSlotIndex(ownerId);
    return slot && *slot < save->Feed().UnlockedSlotCount && HoldsFeed(save->Feed(), *slot);
}

// One record per owner: a second mark before the slot is released replaces the first, so only the
// later meal is charged.
void TileObject4002FeedingStationBehavior::MarkOwnerEating(int ownerId, int slotIndex, int feedIndex,
                                                           std::string catInstanceId) {
    _pendingEatByOwnerId[ownerId] = {slotIndex, feedIndex, std::move(catInstanceId)};
}

void TileObject4002FeedingStationBehavior::HandleSlotReleased(int ownerId) {
    const auto found = _pendingEatByOwnerId.find(ownerId);
    if (found == _pendingEatByOwnerId.end()) return;
    // Moved out before the erase, which destroys the map's entry. The record is gone before any
    // check below, so a meal that fails one is dropped and can't be charged at a later release.
    const PendingEat eat = std::move(found->second);
    _pendingEatByOwnerId.erase(found);

    PlayerSaveData* save = FindCurrentSave();
    // The save is changed only in an interactive context.
    if (!TownRenderContext::IsInteractiveContext() || !save) return;
    if (eat.SlotIndex < 0 || eat.SlotIndex >= FeedSaveDomain::StationSlotCount) return;
    // The bowl was emptied or filled with something else while the cat ate.
    const auto* slot = save->Feed().FindStationSlot(eat.SlotIndex);
    if (!slot || slot->FeedIndex != eat.FeedIndex) return;
    // The happiness gain depends on a unit really having been taken, so a failed consume gives
    // nothing.
    if (!GameLogic::Feed().TryConsumeFeedAt(*save, eat.SlotIndex)) return;
    if (const auto happiness = SceneServices::TryGet<IHappinessGain>())
        happiness->ApplyFeedingGainForCat(eat.CatInstanceId, eat.FeedIndex);
}

}  // namespace qm
