#pragma once

#include <optional>
#include <string>

#include "core/Color.h"
#include "core/Event.h"
#include "engine/render/image/Sprite.h"
#include "framework/core/BackActionManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Graphic;
class Image;
class Label;
class UIRect;

/// The game's one question and notice. With two buttons it closes itself on cancel, and the opener closes it on
/// confirm. Everything but the description is forgotten as it closes, subscribers too. A template that gives it a
/// close button lets that button and the device's back key close it as the background does.
class ConfirmWindow final : public UIWindow, public IBackActionHandler {
public:
    /// The low card stands clear of the banner at the screen's foot, and its dim lets the town show through.
    static constexpr Vec2 LowCardLift{0, 190};
    static constexpr float LowDimAlpha = 0.12f;

    Event<> OnConfirmClicked;
    Event<> OnCancelClicked;
    Event<> OnBackgroundDismissed;
    /// Gives the link's id.
    Event<const std::string&> OnDescriptionLinkClicked;

    /// Pushes the dialog and sets its description; none when it could not be opened.
    static Task<Handle<ConfirmWindow>> OpenAsync(std::string description);
    /// The rule for every question a window asks: confirmations never stack, so none opens while one is on top.
    /// Whoever opens it captures what it acts on before the dialog is up.
    static Task<Handle<ConfirmWindow>> TryOpenAsync(std::string description = {});
    /// Pops the dialog when it is the top window, and nothing else.
    static Task<> PopIfTopAsync();

    void SetDescriptionText(std::string text);
    void SetConfirmButtonText(std::string text);
    /// Empty brings the usual word back.
    void SetCancelButtonText(std::string text);
    /// A notice: one button, and every way out counts as confirming and closes it.
    void SetSingleConfirmMode(bool isSingleConfirmMode);
    void SetCancelButtonVisible(bool visible);
    /// The secondary cancel is the background.
    void SetSecondaryCancelButtonVisible(bool visible);
    /// A tap on the background raises `OnBackgroundDismissed` instead of cancelling.
    void SetBackgroundDismissSeparated(bool isSeparated) { _isBackgroundDismissSeparated = isSeparated; }
    void SetDescriptionLinkEnabled(bool isEnabled);
    /// Sits the card at the foot of the screen over a light dim, for a question about something in the town above it.
    void SetLowOnScreen(bool isLow);
    /// For a yes that undoes something the player may regret, such as a friendship: the confirm wears the declining
    /// colour rather than the confirming one.
    void SetConfirmDestructive(bool isDestructive);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnDisable() override { Reset(); }
    void OnShow() override;
    void OnHide() override { _backKey.Run(); }
    int Priority() const override { return 0; }
    bool TryHandleBackAction(BackActionSource source) override;

    void EnsureSecondaryCancelButton();
    void Reset();
    void OnConfirmButtonClicked();
    void OnCancelButtonClicked();
    void OnSecondaryCancelButtonClicked();
    Task<> CloseWindowAsync();

    Handle<Label> _descriptionText;
    Handle<Label> _confirmButtonText;
    Handle<Button> _confirmButton;
    Handle<Button> _cancelButton;
    Handle<Button> _cancelButtonSecondary;
    Handle<Button> _closeButton;
    Handle<UIRect> _panel;
    Handle<Graphic> _dimmer;
    struct Placing {
        Vec2 AnchorMin, AnchorMax, Pivot, Position;
        Color DimColor;
    };
    std::optional<Placing> _usualPlacing;
    /// The confirm's felt, face and lip, as the template gives it and for a destructive yes.
    Handle<Image> _confirmFace;
    Handle<Image> _confirmLip;
    SpriteRef _usualFace;
    SpriteRef _usualLip;
    SpriteRef _destructiveFace;
    SpriteRef _destructiveLip;

    bool _closeOnConfirmClick = false;
    bool _isClosingByButton = false;
    bool _isBackgroundDismissSeparated = false;
    /// Held while the description's links can be tapped.
    ScopeGuard _descriptionLinks;
    BackActionRegistration _backKey;
};

}  // namespace qm
