/*
 * Shows a cat's name, picture and reward, and turns the two buttons into events without acting on
 * the cat itself. The abandon button only raises its event, while the close button raises its own
 * and then pops the window.
 */
#include "ui/windows/cats/AbandonCatWindow.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(AbandonCatWindow);

// The fields are required, and the methods below use them without testing for null.
void AbandonCatWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_catNameText", _catNameText);
    fields.Required("_abandonRewardText", _abandonRewardText);
    fields.Required("_catImage", _catImage);
    fields.Required("_abandonButton", _abandonButton);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_resourcePanel", _resourcePanel);
}

void AbandonCatWindow::OnInitialize() {
    _abandonButton->OnClick.Subscribe(this, [this] { OnAbandonClicked.Raise(); });
    _closeButton->OnClick.Subscribe(this, [this] {
        OnCloseClicked.Raise();
        PopIfTop().Forget();
    });
}

void AbandonCatWindow::OnShow() {
    _resourcePanel->Refresh();
}

void AbandonCatWindow::SetCatName(std::string catName) {
    UserTextLabel::SetText(_catNameText, std::move(catName));
}

void AbandonCatWindow::SetAbandonRewardText(std::string text) {
    _abandonRewardText->SetText(std::move(text));
}

void AbandonCatWindow::SetCatSprite(SpriteRef sprite) {
    ShowSprite(_catImage, std::move(sprite));
}

// The centre of the abandon button, so the effect starts where the player pressed. It is measured
// at each call and follows the current layout.
Vec2 AbandonCatWindow::AbandonRewardEffectOrigin() const {
    return _abandonButton->GetComponent<UIRect>()->ScreenBounds().Center();
}

}  // namespace qm
