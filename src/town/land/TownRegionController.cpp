/*
 * Opens the town's regions, both those already owned and those bought now. At the start it unlocks
 * the owned ones in the tilemap and then builds the navigation surface. A tap on an unlock bubble
 * opens the purchase window and stores the region in `_offeredRegionIndex`, which the confirm
 * handler takes back out. The purchase is made in the save first; only if that succeeds are the
 * tilemap, red dots, tutorial, effects and camera brought along, and `OnRegionUnlocked` raised.
 */
#include "town/land/TownRegionController.h"

#include <utility>
#include <vector>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/navigation/NavSurface.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "town/bubbles/TownUnlockRegionBubbleSpawner.h"
#include "town/bubbles/UnlockRegionBubble.h"
#include "town/camera/ITownCamera.h"
#include "town/land/TownTilemapSystem.h"
#include "town/scene/ITownRenderSource.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/region/BuyRegionWindow.h"

namespace qm {
namespace {

constexpr const char* RegionUnlockEffectSoundKey = "Cat/sfx_cat_invite";
constexpr const char* RegionUnlockWorldSoundKey = "World/sfx_world_region_open_1shot";
/// The land just bought is framed as the region lesson frames it before the purchase.
constexpr float BoughtLandFramingMargin = 1.5f;
constexpr Seconds BoughtLandFramingTimeout = 2;
/// How long the land stays in view once framed, before a cat waiting at the gate comes in.
constexpr Seconds BoughtLandShownSeconds = 1.5f;

std::vector<int> ResolveUnlockedRegions() {
    // A render source takes precedence over the player's own save, so the town on show decides
    // which land is open. With neither, the list is empty and no region is opened.
    if (const auto source = SceneServices::TryGet<ITownRenderSource>()) return source->UnlockedRegions();
    if (const PlayerSaveData* save = FindCurrentSave()) return save->Town().UnlockedRegionIndices();
    Log::Warning("[TownRegionController] No render source and SaveDataController is not ready.");
    return {};
}

std::vector<BuyRegionWindow::Content> BuildRegionContentCells(int regionIndex) {
    const auto* presets = GameDataContainer::RegionPresetTilesByRegionId().Find(regionIndex);
    if (!presets) return {};
    std::vector<BuyRegionWindow::Content> contents;
    for (const RegionPresetTileData& preset : *presets) {
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(preset.TileObjectId);
        // A preset whose object row or icon is missing is left out. Nothing merges duplicates: an
        // object placed three times in the region gets three cells.
        if (const SpriteRef icon = row ? Sprite::Load(row->IconPath) : nullptr) {
            contents.push_back({icon, Localize(fmt::format("TileObject/{}/Name", preset.TileObjectId))});
        }
    }
    return contents;
}

ShopCategory ShopForRegion(int regionIndex) {
    const RegionData* region = RegionUnlockLogic::TryGetRegionData(regionIndex);
    // A region without data falls to the coin shop, as does one with any cost other than gems.
    return region && region->UnlockCostType == GameItemType::Gem ? ShopCategory::Gem : ShopCategory::Coin;
}

void PlayRegionUnlockEffect(Vec2 center) {
    PlaySfx(RegionUnlockEffectSoundKey);
    PlaySfx(RegionUnlockWorldSoundKey);
    TownWorldParticleSystem::FindOrCreateInstance()->PlayRegionOpen(center);
}

}  // namespace

QM_COMPONENT(TownRegionController);

void TownRegionController::Bind(Fields& fields) {
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Required("_surface2D", _surface2D);
    fields.Required("_unlockRegionBubbleSpawner", _unlockRegionBubbleSpawner);
}

void TownRegionController::OnEnable() {
    SceneServices::Register<ITownRegionTutorial>(this);
    SceneServices::Register<ITownBoughtLand>(this);
}

void TownRegionController::OnDisable() {
    SceneServices::Unregister<ITownRegionTutorial>(this);
    SceneServices::Unregister<ITownBoughtLand>(this);
}

void TownRegionController::Start() {
    if (_isInitialized) return;
    EnsureInitialized();
    // Built after the owned regions are unlocked, so that the surface takes in their land from the
    // start.
    _surface2D->Build();
}

void TownRegionController::EnsureInitialized() {
    // The flag is set before the work, so a repeated call neither subscribes to the bubbles twice
    // nor unlocks again.
    if (std::exchange(_isInitialized, true)) return;
    _unlockRegionBubbleSpawner->OnUnlockRegionClicked.Subscribe(this, &TownRegionController::ShowUnlockConfirmAsync);
    for (const int regionIndex : ResolveUnlockedRegions()) {
        // An owned index that this tilemap has not registered is passed over.
        if (_tilemapSystem->IsRegionRegistered(regionIndex)) _tilemapSystem->UnlockRegion(regionIndex, false);
    }
}

void TownRegionController::SetRegionTutorialIndicatorActive(int regionIndex, bool isActive) {
    _unlockRegionBubbleSpawner->SetUnlockRegionTutorialIndicatorActive(regionIndex, isActive);
}

Task<> TownRegionController::ShowUnlockConfirmAsync(int regionIndex) {
    const RegionData* region = RegionUnlockLogic::TryGetRegionData(regionIndex);
    // Bubble taps that come while the window is still being pushed are ignored, which keeps a
    // quick double tap from opening two.
    if (_isConfirmPopupOpen || !region || !UIManager::HasInstance()) co_return;
    const std::string cost = BuildRegionCostText(*region);

    _isConfirmPopupOpen = true;
    // Clears the flag on every way out, also when no window came. It covers the opening only, not
    // the time the window then stands open.
    const ScopeGuard opening([this] { _isConfirmPopupOpen = false; });
    const auto window = co_await UIManager::Instance()->Push<BuyRegionWindow>(WindowIds::BuyRegion);
    if (!window) co_return;

    // The confirm event carries no index, so the region on offer is remembered here.
    _offeredRegionIndex = regionIndex;
    window->SetTitleText(Localize(fmt::format("Region/{}/Name", regionIndex)));
    window->SetDescriptionText(Localize("UI/Region/UnlockConfirmMessage", {{"VALUE", cost}}));
    window->SetContentCells(BuildRegionContentCells(regionIndex));
    window->OnConfirmClicked.Subscribe(this, &TownRegionController::CloseConfirmAndExecuteUnlock);
    window->OnCancelClicked.Subscribe(this, &TownRegionController::ForgetOffer);
}

Task<> TownRegionController::CloseConfirmAndExecuteUnlock() {
    // Taking the offer out means that a second confirm finds none and cannot buy again.
    const auto regionIndex = std::exchange(_offeredRegionIndex, std::nullopt);
    if (!regionIndex) co_return;
    const PlayerSaveData* save = FindCurrentSave();
    // Asked before the purchase, because paying may change the answer and would then send a
    // successful buyer to the shop. Without a save this is false, and `ExecuteUnlock` does
    // nothing.
    const bool isShort = save && !GameLogic::RegionUnlock().CanAffordRegion(*save, *regionIndex);
    if (!isShort) ExecuteUnlock(*regionIndex);
    co_await UIManager::Instance()->RemoveWindow(WindowIds::BuyRegion);
    // The shop prompt waits until the purchase window has been removed.
    if (isShort) InsufficientResourceShopPrompt::OpenAsync(ShopForRegion(*regionIndex));
}

void TownRegionController::ExecuteUnlock(int regionIndex) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    if (GameLogic::RegionUnlock().TryUnlockRegion(*save, regionIndex)) {
        UnlockRegion(regionIndex);
    } else {
        Log::Warning("[TownRegionController] Failed to unlock region {}.", regionIndex);
    }
}

void TownRegionController::UnlockRegion(int regionIndex) {
    // Centre and size are read before the tilemap unlocks the region, while its block is still as
    // the player saw it.
    const auto center = _tilemapSystem->TryGetRegionBlockCenterWorld(regionIndex);
    const auto size = _tilemapSystem->TryGetRegionBlockWorldSize(regionIndex);
    // The callback captures the surface's handle instead of `this` and tests it, so it does not
    // depend on the controller when it runs.
    _tilemapSystem->UnlockRegion(regionIndex, true, [surface = _surface2D] {
        if (surface) surface->UpdateAsync().Forget();
    });
    RegionRedDotService::SyncFromUnlockState();
    GameLogic::TutorialProgress().TryCompleteRegionUnlockTutorial();
    if (center) {
        PlayRegionUnlockEffect(*center);
        // A block without a known size is framed as 4 by 4. Without a centre there is neither
        // effect nor framing, but the event below is still raised.
        _boughtLandShowing = ShowBoughtLand(*center, size.value_or(Vec2(4)));
    }
    // Raised last, so that listeners find the region unlocked and the showing of the land already
    // stored in `_boughtLandShowing`.
    OnRegionUnlocked.Raise(regionIndex);
}

Routine TownRegionController::ShowBoughtLand(Vec2 center, Vec2 size) {
    // The player sees what they bought open up, and only then does anyone else move the camera.
    if (const auto camera = SceneServices::TryGet<ITownCamera>())
        co_await camera->FrameWorldAreaAsync(center, size, BoughtLandFramingMargin, BoughtLandFramingTimeout);
    // The hold begins once the framing has ended; with no camera it is all that the routine does.
    co_await DelayUnscaled(BoughtLandShownSeconds);
}

}  // namespace qm
