#pragma once

#include "data/types/GameItem.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class RawImage;

/// Celebrates a purchase over its preview, and takes the player on to put a bought object in the town.
class BuyCompleteWindow final : public UIWindow {
public:
    static Task<Handle<BuyCompleteWindow>> OpenAsync(GameItem purchasedItem);

    void Setup(const GameItem& purchasedItem);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    Task<> NavigateToTownEditAsync();

    Handle<Label> _itemNameText;
    Handle<Image> _itemImage;
    Handle<RawImage> _previewRawImage;
    Handle<Button> _closeButton;
    Handle<Button> _moveButton;
    Handle<SceneObject> _moveButtonArea;

    GameItem _purchasedItem;
    bool _isMoveProcessing = false;
};

}  // namespace qm
