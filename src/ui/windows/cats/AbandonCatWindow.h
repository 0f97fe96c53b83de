#pragma once

#include <string>

#include "core/Event.h"
#include "engine/render/image/Sprite.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class ResourcePanel;

/// Asks whether a cat should go on a journey. The town's flow fills it and acts on the answer.
class AbandonCatWindow final : public UIWindow {
public:
    /// The window stays open.
    Event<> OnAbandonClicked;
    /// Just before the window closes itself.
    Event<> OnCloseClicked;

    void SetCatName(std::string catName);
    void SetAbandonRewardText(std::string text);
    void SetCatSprite(SpriteRef sprite);
    /// In screen pixels.
    Vec2 AbandonRewardEffectOrigin() const;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;

    Handle<Label> _catNameText;
    Handle<Label> _abandonRewardText;
    Handle<Image> _catImage;
    Handle<Button> _abandonButton;
    Handle<Button> _closeButton;
    Handle<ResourcePanel> _resourcePanel;
};

}  // namespace qm
