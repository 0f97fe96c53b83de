#pragma once

#include <functional>

#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class CollectEffectTarget;
class Image;
class Label;
class PlayerSaveData;

/// The counter of one currency, where its collected icons land.
class ResourceCurrencyCell final : public Component {
public:
    GameItemType CurrencyType() const { return _currencyType; }
    void Bind(GameItemType currencyType);
    /// None hides the buy button.
    void SetBuyAction(std::function<void()> buyAction);
    /// No save shows 0.
    void Refresh(const PlayerSaveData* playerData);
    /// Shows so much less, or more again, than the save holds: a prize granted whose icons have yet to land.
    void AddHeldBack(int amount) { _heldBack += amount; }

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;

    Handle<Label> _amountText;
    Handle<Image> _iconImage;
    Handle<Button> _buyButton;
    Handle<Button> _previewButton;
    Handle<CollectEffectTarget> _collectEffectTarget;

    GameItemType _currencyType = GameItemType::Coin;
    std::function<void()> _buyAction;
    int _heldBack = 0;
};

}  // namespace qm
