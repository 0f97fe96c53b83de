/*
 * Runs the small single-category shop window. OpenAsync turns a category into a window id and
 * pushes that window unless it is already on top. Each show rebuilds the cells from the product
 * table and refreshes them on save changes; hiding stops that and releases the icons.
 */
#include "ui/windows/shop/ResourceShopWindow.h"

#include "core/Log.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(ResourceShopWindow);

namespace {

/// Null, with an error, for a category that has no shop of its own.
const char* WindowIdOf(ShopCategory category) {
    switch (category) {
        case ShopCategory::Coin: return WindowIds::ResourceShop;
        case ShopCategory::Gem: return WindowIds::ResourceShopGem;
        case ShopCategory::Paint: return WindowIds::PaintShop;
        default: Log::Error("[ResourceShopWindow] Unsupported shop category: {}", EnumName(category)); return nullptr;
    }
}

}  // namespace

// Gives null for an unsupported category or when there is no UIManager. Asking again for the shop
// that is on top returns that window, so a repeated tap does not stack a second one.
Task<Handle<UIWindow>> ResourceShopWindow::OpenAsync(ShopCategory shopCategory) {
    const char* windowId = WindowIdOf(shopCategory);
    if (!windowId || !UIManager::HasInstance()) co_return nullptr;
    const auto ui = UIManager::Instance();
    if (ui->GetTopWindowId() == windowId) co_return ui->GetWindowInStack(windowId);
    co_return co_await ui->Push(windowId);
}

void ResourceShopWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_categoryTransform", _categoryTransform);
    fields.Required("_closeButton", _closeButton);
    fields.Value("_shopCategory", _shopCategory);
}

void ResourceShopWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
}

void ResourceShopWindow::OnShow() {
    // OnHide leaves the cells standing, so they must go before new ones are added or each product
    // would appear twice.
    _shopCells.Clear();
    if (WindowIdOf(_shopCategory) && _shopCells.HasProducts()) _shopCells.AddAll(_shopCategory, _categoryTransform);
    if (auto* notifier = SaveDataController::Notifier())
        notifier->OnChanged.Subscribe(this, [this](PlayerSaveData&) { _shopCells.Refresh(); });
}

void ResourceShopWindow::OnHide() {
    // Pairs with the subscription in OnShow; without it a hidden window would go on refreshing its
    // cells.
    if (auto* notifier = SaveDataController::Notifier()) notifier->OnChanged.Unsubscribe(this);
    _shopCells.ReleaseIcons();
}

}  // namespace qm
