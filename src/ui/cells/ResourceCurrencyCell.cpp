/*
 * Shows how much of one currency the save holds, less the amount held back, with an optional buy
 * button and a preview on tap. Bind(GameItemType) picks the currency, and Refresh must follow a
 * change of currency or of held-back amount, since neither rewrites the number itself.
 */
#include "ui/cells/ResourceCurrencyCell.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "logic/text/TextUtils.h"
#include "ui/collect/CollectEffectTarget.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {

QM_COMPONENT(ResourceCurrencyCell);

void ResourceCurrencyCell::Bind(GameItemType currencyType) {
    _currencyType = currencyType;
    // The collect target takes the same type, so that effects for this currency find this counter.
    // It is set before the icon, whose absence ends the method early.
    if (_collectEffectTarget) _collectEffectTarget->SetRewardType(currencyType);
    if (!_iconImage) return;
    if (SpriteRef icon = GameItemLogic::GetSprite(currencyType)) return _iconImage->SetSprite(std::move(icon));
    Log::Error("[ResourceCurrencyCell] {} 의 아이콘을 찾지 못했습니다. data_game_item.csv 의 IconPath 를 확인하세요.",
               EnumName(currencyType));
}

void ResourceCurrencyCell::SetBuyAction(std::function<void()> buyAction) {
    // The action is only stored here; the click handler reads it on each tap, so replacing it
    // needs no new subscription.
    _buyAction = std::move(buyAction);
    SetActive(_buyButton, _buyAction != nullptr);
}

void ResourceCurrencyCell::Refresh(const PlayerSaveData* playerData) {
    const int amount = playerData ? GameItemLogic::TryGetOwnedAmount(*playerData, _currencyType).value_or(0) : 0;
    // With 120 owned and 50 held back the counter shows 70. The floor of 0 matters when the save
    // drops below the held amount, as when the player spends meanwhile.
    if (_amountText) _amountText->SetText(TextUtils::FormatNumber(std::max(0, amount - _heldBack)));
}

void ResourceCurrencyCell::Bind(Fields& fields) {
    fields.Optional("_amountText", _amountText);
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_buyButton", _buyButton);
    fields.Optional("_previewButton", _previewButton);
    fields.Optional("_collectEffectTarget", _collectEffectTarget);
}

void ResourceCurrencyCell::OnLoaded() {
    if (_previewButton)
        _previewButton->OnClick.Subscribe(this,
                                          [this] { PreviewWindow::OpenJustPreviewAsync({_currencyType, 0}).Forget(); });
    if (!_buyButton) return;
    _buyButton->OnClick.Subscribe(this, [this] {
        // A copy, since the action may replace itself.
        if (const auto buy = _buyAction) buy();
    });
}

}  // namespace qm
