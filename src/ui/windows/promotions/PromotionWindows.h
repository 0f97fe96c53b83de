#pragma once

#include "data/types/PromotionIndexRange.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class IapPackageCardCell;
class Label;
class PlayerSaveData;
struct ShopProductData;

/// A promotion group's window: the group's current slot on a package card, claimed there when it is free.
class PromotionWindowBase : public UIWindow {
public:
    /// Pushes the window only while its group has a slot to show.
    static Task<Handle<UIWindow>> OpenPromotionWindowAsync(PromotionGroupType group, std::string windowId);
    /// Has each reward of the slot fly to its counter the next time the town shows.
    static void EnqueueCollectEffects(const ShopProductData* slot);
    /// The save, when there is one and the shop's table is loaded.
    static PlayerSaveData* TryGetPlayerData();

    virtual PromotionGroupType Group() const = 0;
    const ShopProductData* CurrentSlot() const { return _currentSlot; }

protected:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    virtual void OnSlotRefreshed(const ShopProductData& /*slot*/) {}
    virtual void OnFreeSlotClaimed(PlayerSaveData& /*playerData*/, const ShopProductData& /*slot*/) {}
    /// By id: what is on top may be a preview opened from the card.
    void Close();

private:
    void RefreshSlot();
    void ClaimFreeSlot();

    Handle<IapPackageCardCell> _card;
    Handle<Button> _closeButton;
    Handle<Button> _dimCloseButton;
    const ShopProductData* _currentSlot = nullptr;
};

/// The starter pack, offered once a visit of the main screen while it waits.
class StarterPromotionWindow final : public PromotionWindowBase {
public:
    static Task<Handle<UIWindow>> OpenAsync() {
        return OpenPromotionWindowAsync(PromotionGroupType::Starter, WindowIds::StarterPromotion);
    }
    PromotionGroupType Group() const override { return PromotionGroupType::Starter; }
};

/// The pack of a level milestone. A paid one would run on a timer; the free one has none.
class LevelPromotionWindow final : public PromotionWindowBase {
public:
    static Task<Handle<UIWindow>> OpenAsync() {
        return OpenPromotionWindowAsync(PromotionGroupType::LevelMilestone, WindowIds::LevelPromotion);
    }
    PromotionGroupType Group() const override { return PromotionGroupType::LevelMilestone; }

private:
    void Bind(Fields& fields) override;
    void Update() override;
    void OnSlotRefreshed(const ShopProductData& slot) override;
    void OnFreeSlotClaimed(PlayerSaveData& playerData, const ShopProductData& slot) override;
    void RefreshOfferTimer();

    Handle<SceneObject> _offerTimerObject;
    Handle<Label> _offerTimerText;
    double _nextTimerRefreshTime = 0;
};

}  // namespace qm
