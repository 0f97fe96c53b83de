#pragma once

#include "core/Color.h"
#include "core/async/Task.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class GameItemVisual;
class Image;
class Label;
class TutorialArrowIndicator;
struct PeddlerPoolData;

/// One of the peddler's wares. It can always be pressed, and explains a refusal afterwards.
class PeddlerShopCell final : public Component {
public:
    /// The row must outlive the cell, as those of the tables do.
    void Setup(const PeddlerPoolData& entry);
    void Refresh();
    /// The tutorial's gift costs nothing.
    GameItem ResolvePriceItem() const;
    bool TryExecutePurchase();

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;

    void ShowReward();
    bool IsTutorialGift() const;
    int PurchaseCount() const;
    bool IsSoldOut() const;
    void OnPurchaseButtonClicked();
    Task<> OpenPreviewAsync();
    bool CheckPurchase(const GameItem& price) const;

    Handle<GameItemVisual> _itemVisual;
    Handle<Image> _themeBackgroundImage;
    Handle<SceneObject> _themeBadgeObject;
    Handle<Image> _themeIconImage;
    Handle<Label> _titleText;
    Handle<Label> _priceText;
    Handle<Label> _purchaseCountText;
    /// What the count is written on; it shows with the count.
    Handle<SceneObject> _purchaseCountTag;
    Handle<Button> _purchaseButton;
    Handle<SceneObject> _soldOutObject;
    Handle<TutorialArrowIndicator> _tutorialArrowIndicator;
    Color _costumeBackgroundColor = Colors::White;

    const PeddlerPoolData* _data = nullptr;
    Color _defaultBackgroundColor = Colors::White;
    Color _defaultPriceColor = Colors::White;
};

}  // namespace qm
