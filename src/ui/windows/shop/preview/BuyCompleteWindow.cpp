/*
 * Shows what was just bought and offers a button to the place where it is used: edit mode for
 * objects, the costume tab for costumes, the profile editor for frames and nickname themes.
 * OpenAsync pushes the window and then hands it the item through Setup, which chooses picture and
 * button. The three Navigate methods share one flag, so a second tap does nothing while a move is
 * under way.
 */
#include "ui/windows/shop/preview/BuyCompleteWindow.h"

#include <algorithm>
#include <optional>
#include <span>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/image/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/edit/ITownEditMode.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/preview/PreviewStage.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"
#include "ui/windows/profile/ProfileEditWindow.h"
#include "ui/windows/shop/Wares.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {

QM_COMPONENT(BuyCompleteWindow);

namespace {

constexpr Seconds NoRoomMessageDuration = 3;

/// A player who left such a shop could not come back to it.
bool IsStartedFromClosedLiveOpsShop() {
    // Looks for an event whose window is in the stack although its shop has closed by server time.
    // Events without a window name are skipped before the stack is asked.
    return std::ranges::any_of(GameDataContainer::LiveOpsEventsByIndex(), [](const auto& entry) {
        const auto& [index, event] = entry;
        return !event.WindowPrefab.empty() && UIManager::Instance()->IsWindowInStack(event.WindowPrefab) &&
               !GameLogic::LiveOpsEvent().IsShopOpenForEvent(index, ServerTimeProvider::UtcNow());
    });
}

bool IsWornOnProfile(GameItemType type) {
    return type == GameItemType::ProfileFrame || type == GameItemType::ProfileNicknameTheme;
}

// Borrows the picture that the preview window's stage draws, so that window must still exist when
// Setup runs. Gives null if it or its stage is gone.
TextureRef PictureOfPreviewBelow() {
    const auto preview = UIManager::Instance()->GetWindow<PreviewWindow>();
    return preview && preview->Stage() ? preview->Stage()->Texture() : nullptr;
}

}  // namespace

// Gives null without a UI manager or when the push yields no window, so callers must test the
// result. Setup follows the push, so OnShow should not rely on the purchased item.
Task<Handle<BuyCompleteWindow>> BuyCompleteWindow::OpenAsync(GameItem purchasedItem) {
    if (!UIManager::HasInstance()) co_return nullptr;
    const auto window = co_await UIManager::Instance()->Push<BuyCompleteWindow>(WindowIds::BuyComplete);
    if (window) window->Setup(purchasedItem);
    co_return window;
}

void BuyCompleteWindow::Setup(const GameItem& purchasedItem) {
    _purchasedItem = purchasedItem;
    _itemNameText->SetText(purchasedItem.GetDisplayName());
    const bool isWorn = purchasedItem.Type == GameItemType::CatSkin;
    const bool isCosmetic = IsWornOnProfile(purchasedItem.Type);
    // Other kinds of item have no place to go to, so their button area is hidden. The text below
    // is set regardless and then stays out of sight.
    _moveButtonArea->SetActive((isWorn || isCosmetic || purchasedItem.Type == GameItemType::TileObject) &&
                               !IsStartedFromClosedLiveOpsShop());
    if (isCosmetic) {
        _moveButtonText->SetTerm("UI/BuyComplete/BtnProfile");
    } else {
        _moveButtonText->SetTerm(isWorn ? "UI/BuyComplete/BtnCostume" : "UI/BuyComplete/BtnInstall");
    }

    // One of the two images gets a picture and the other is cleared, so nothing from an earlier
    // purchase stays visible when the window is reused.
    const bool isLive = PreviewWindow::IsDrawnLive(purchasedItem.Type);
    _previewRawImage->SetTexture(isLive ? PictureOfPreviewBelow() : nullptr);
    _itemImage->SetSprite(isLive ? nullptr : GameItemLogic::GetSprite(purchasedItem.Type, purchasedItem.Index));
}

void BuyCompleteWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_itemNameText", _itemNameText);
    fields.Required("_itemImage", _itemImage);
    fields.Required("_previewRawImage", _previewRawImage);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_moveButton", _moveButton);
    fields.Required("_moveButtonArea", _moveButtonArea);
    fields.Required("_moveButtonText", _moveButtonText);
}

void BuyCompleteWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    // Whatever is neither a costume nor worn on the profile falls through to edit mode, where
    // NavigateToTownEditAsync turns away everything but objects.
    _moveButton->OnClick.Subscribe(this, [this] {
        if (_purchasedItem.Type == GameItemType::CatSkin) return NavigateToOwnedCatAsync().Forget();
        if (IsWornOnProfile(_purchasedItem.Type)) return NavigateToProfileEditAsync().Forget();
        NavigateToTownEditAsync().Forget();
    });
}

void BuyCompleteWindow::OnShow() {
    PlaySfx("UI/sfx_ui_mission_complete");
}

void BuyCompleteWindow::OnHide() {
    // Hiding forgets the item, which can happen in the middle of a move. The Navigate methods
    // therefore read what they need from it before their first wait.
    _purchasedItem = {};
    _isMoveProcessing = false;
}

Task<> BuyCompleteWindow::NavigateToTownEditAsync() {
    // The type is tested first, so a wrong item never sets the flag. A second call finds the flag
    // set and leaves before the guard exists, so it cannot clear the flag of the move still
    // running.
    if (_purchasedItem.Type != GameItemType::TileObject || std::exchange(_isMoveProcessing, true)) co_return;
    const ScopeGuard ended([this] { _isMoveProcessing = false; });
    const int tileObjectId = _purchasedItem.Index;

    const auto editMode = SceneServices::TryGet<ITownEditMode>();
    if (!editMode) {
        Log::Error("[BuyCompleteWindow] Missing required ITownEditMode service.");
        co_return;
    }
    // The stack closes the shop, the preview and this window under the edit mode.
    if (!co_await UIManager::Instance()->Push(WindowIds::TownEdit, true, true)) {
        Log::Error("[BuyCompleteWindow] Failed to push TownEditWindow.");
        co_return;
    }
    // The service is tested again after the wait, as it may have gone meanwhile. If it is there
    // but finds no spot for the object, edit mode stays open and a toast explains why.
    if (editMode && !editMode->TryAutoPlaceAndSelectFromPending(tileObjectId))
        Wares::ShowToast(Localize("UI/BuyComplete/NoRoom"), NoRoomMessageDuration);
}

Task<> BuyCompleteWindow::NavigateToOwnedCatAsync() {
    if (std::exchange(_isMoveProcessing, true)) co_return;
    // The move goes on to remove the purchase windows, so this one may be gone when the guard
    // runs; the handle is tested before the flag is written.
    const ScopeGuard ended([self = Handle(this)] {
        if (self) self->_isMoveProcessing = false;
    });
    // Stays empty for an unknown skin, and the costume tab is then opened without a slot.
    std::optional<CatSkinSlotType> slotType;
    if (const CatSkinData* skin = GameLogic::CatSkin().TryGetSkinData(_purchasedItem.Index)) slotType = skin->SlotType;
    co_await OwnedCatContextWindow::OpenCatSkinTabAsync(slotType, {});
    // Comes after the cat's window has been opened, so that the purchase windows are cleared only
    // once the player has somewhere to be.
    co_await RemovePurchaseFlowWindowsAsync();
}

Task<> BuyCompleteWindow::NavigateToProfileEditAsync() {
    if (std::exchange(_isMoveProcessing, true)) co_return;
    const ScopeGuard ended([self = Handle(this)] {
        if (self) self->_isMoveProcessing = false;
    });
    const GameItemType itemType = _purchasedItem.Type;
    const auto profile = co_await UIManager::Instance()->Push<ProfileEditWindow>(WindowIds::ProfileEdit, true, true);
    co_await RemovePurchaseFlowWindowsAsync();
    // The tab is applied last, from the type copied before the waits, and only if the profile
    // window was opened and still exists.
    if (profile) profile->ApplyInitialCosmeticTab(itemType);
}

// Spans let one loop walk both id lists whatever their lengths. The stack is asked again before
// each removal, because every wait may have changed it.
Task<> BuyCompleteWindow::RemovePurchaseFlowWindowsAsync() {
    for (const auto& ids : {std::span<const char* const>(PurchaseFlowWindowIds),
                            std::span<const char* const>(WindowIds::LiveOpsEventWindows)}) {
        for (const char* id : ids) {
            if (UIManager::Instance()->IsWindowInStack(id)) co_await UIManager::Instance()->RemoveWindow(id, false);
        }
    }
}

}  // namespace qm
