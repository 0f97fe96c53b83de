#pragma once

#include <array>

#include "data/types/GameItem.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class RawImage;

/// Celebrates a purchase over its preview, and takes the player on to put a bought object in the town, a costume on
/// a cat, or a frame or name tag on their profile.
class BuyCompleteWindow final : public UIWindow {
public:
    /// Closed, in this order, once the player has gone on to wear a purchase.
    static constexpr std::array PurchaseFlowWindowIds{WindowIds::BuyComplete, WindowIds::Preview, WindowIds::Shop};

    static Task<Handle<BuyCompleteWindow>> OpenAsync(GameItem purchasedItem);

    void Setup(const GameItem& purchasedItem);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    Task<> NavigateToTownEditAsync();
    Task<> NavigateToOwnedCatAsync();
    Task<> NavigateToProfileEditAsync();
    static Task<> RemovePurchaseFlowWindowsAsync();

    Handle<Label> _itemNameText;
    Handle<Image> _itemImage;
    Handle<RawImage> _previewRawImage;
    Handle<Button> _closeButton;
    Handle<Button> _moveButton;
    Handle<Label> _moveButtonText;
    Handle<SceneObject> _moveButtonArea;

    GameItem _purchasedItem;
    bool _isMoveProcessing = false;
};

}  // namespace qm
