/*
 * Builds one counter per listed currency from a template and keeps them in step with the save. The
 * cells are built once, on first need, by whichever of Refresh, HoldBack or SetBuyHandler comes
 * first. While the panel is enabled, one watch per cell triggers a Refresh of the whole row. Buy
 * handlers live in the panel, so they can be set before the cells exist.
 */
#include "ui/cells/ResourcePanel.h"

#include <algorithm>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/scene/Fields.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "ui/cells/ResourceCurrencyCell.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/shop/ResourceShopWindow.h"

namespace qm {

QM_COMPONENT(ResourcePanel);

namespace {

// Gems need a level and peddler coins a feature, so both stay hidden without a save; other
// currencies show regardless.
bool IsCurrencyUnlocked(GameItemType type, const PlayerSaveData* save) {
    if (type == GameItemType::Gem) return ResourcePanel::ShouldShowGemCurrency(save);
    if (type != GameItemType::PeddlerCoin) return true;
    return save && FeatureUnlockLogic::IsFeatureUnlockedFor(FeatureType::Peddler, *save);
}

}  // namespace

bool ResourcePanel::ShouldShowGemCurrency(const PlayerSaveData* playerData) {
    // Level 10 still hides the gems, level 11 shows them.
    return playerData && playerData->Level() >= GemCurrencyVisibleStartLevel;
}

void ResourcePanel::Refresh() {
    EnsureBuilt();
    const PlayerSaveData* save = FindCurrentSave();
    for (const auto& cell : _cells) {
        cell->Refresh(save);
        SetActive(cell, IsCurrencyUnlocked(cell->CurrencyType(), save));
    }
}

// Holds add up: guards for 30 and 20 take 50 off the counter, and when the first ends 20 stay off.
// The caller must keep the guard for as long as the amount should be missing, since its end puts
// the amount back.
ScopeGuard ResourcePanel::HoldBack(GameItemType currencyType, int amount) {
    EnsureBuilt();
    const auto cell = FindCell(currencyType);
    if (!cell || amount < 1) return {};
    cell->AddHeldBack(amount);
    Refresh();
    // The guard may outlive the panel or the cell, so it captures handles and tests each before
    // use. The amount is returned to the cell even if the panel is gone.
    return ScopeGuard([panel = Handle<ResourcePanel>(this), cell, amount] {
        if (!cell) return;
        cell->AddHeldBack(-amount);
        if (panel) panel->Refresh();
    });
}

// The handler is stored before EnsureBuilt, so cells built by this very call already pick it up.
// Going through BuyActionOf afterwards lets an empty handler fall back to the default and keeps
// the button hidden where the panel has none.
void ResourcePanel::SetBuyHandler(GameItemType currencyType, std::function<void()> handler) {
    _buyHandlers[currencyType] = std::move(handler);
    EnsureBuilt();
    if (const auto cell = FindCell(currencyType)) return cell->SetBuyAction(BuyActionOf(currencyType));
    Log::Error("[ResourcePanel] {} 칸이 이 패널의 재화 목록에 없습니다. ({})", EnumName(currencyType), Object().Name());
}

void ResourcePanel::Bind(Fields& fields) {
    fields.Value("_currencyTypes", _currencyTypes);
    fields.Value("_hasBuyButtons", _hasBuyButtons);
    fields.Required("_cellTemplate", _cellTemplate);
}

void ResourcePanel::OnEnable() {
    // Refresh comes first because it builds the cells that the loop below walks to set up its
    // watches.
    Refresh();
    SaveDataNotifier* notifier = SaveDataController::Notifier();
    if (!notifier) return;
    for (const auto& cell : _cells) {
        // The watched value pairs the amount with the unlocked state, so reaching the gem level
        // counts as a change even if the amount stays the same.
        const auto shown = [type = cell->CurrencyType()](const PlayerSaveData& save) {
            return std::pair(GameItemLogic::TryGetOwnedAmount(save, type), IsCurrencyUnlocked(type, &save));
        };
        _watches.push_back(notifier->Watch(shown, [this] { Refresh(); }));
    }
}

void ResourcePanel::EnsureBuilt() {
    // The flag is set on the first call even when the template is missing, so later calls return
    // at once and do not try again.
    if (std::exchange(_isBuilt, true) || !_cellTemplate) return;
    // The template sits in the same parent as its copies, so it is hidden to keep it out of the
    // row. The copies become visible in Refresh, once their unlock state is known.
    SetActive(_cellTemplate, false);
    for (const GameItemType type : _currencyTypes) {
        // FindCell returns the first match, so a second cell of the same type could never be
        // reached by HoldBack or SetBuyHandler.
        if (FindCell(type)) {
            Log::Error("[ResourcePanel] 재화 목록에 {} 이 중복되어 있습니다. ({})", EnumName(type), Object().Name());
            continue;
        }
        const auto cell = UITemplateInstantiator::Instantiate(_cellTemplate, _cellTemplate->Object().Parent());
        cell->Object().SetName(fmt::format("Currency ({})", EnumName(type)));
        cell->Bind(type);
        cell->SetBuyAction(BuyActionOf(type));
        _cells.push_back(cell);
    }
}

Handle<ResourceCurrencyCell> ResourcePanel::FindCell(GameItemType currencyType) const {
    const auto cell = std::ranges::find(_cells, currencyType, [](const auto& each) { return each->CurrencyType(); });
    return cell == _cells.end() ? nullptr : *cell;
}

std::function<void()> ResourcePanel::BuyActionOf(GameItemType currencyType) const {
    if (!_hasBuyButtons) return nullptr;
    // An entry with an empty function counts as none, which is how clearing a handler restores the
    // default. Only coins and gems have a default; another currency without a handler gets no buy
    // button.
    if (const auto own = _buyHandlers.find(currencyType); own != _buyHandlers.end() && own->second) return own->second;
    if (currencyType == GameItemType::Coin) return [] { ResourceShopWindow::OpenCoinAsync().Forget(); };
    if (currencyType == GameItemType::Gem) return [] { ResourceShopWindow::OpenGemAsync().Forget(); };
    return nullptr;
}

}  // namespace qm
