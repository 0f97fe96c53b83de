#pragma once

#include <string>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class IFriendRequestSender;
class Label;
class TextField;

/// Where a player names the player who invited them, by uid or by pasting the invitation. A registration makes the
/// invitee's reward claimable at once and offers to send the inviter a friend request.
class InviteReferralWindow final : public UIWindow {
public:
    /// What an invitation link does over the main window: opens this window with the inviter filled in.
    static Task<> OpenPrefilledAsync(std::string referrerUid);
    /// Listens for invitation links; once for each boot.
    static void WireDeeplinkOffers();

    /// Never submits by itself.
    void Prefill(std::string_view uid);
    Task<> SubmitAsync();

    bool IsConfirmInteractable() const;
    std::string InputText() const;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void HandleInputChanged(const std::string&);
    void RefreshConfirmInteractable();
    void ShowError(std::string_view message);
    void ClearError();
    Task<> HandleReferralSucceededAsync(std::string referrerUid);
    static Task<> ShowFriendRequestPromptAsync(std::string referrerUid);
    static Task<> HandleFriendRequestConfirmedAsync(Handle<IFriendRequestSender> sender, std::string targetUid);

    Handle<Label> _titleText;
    Handle<Label> _rewardHintText;
    Handle<TextField> _uidInputField;
    Handle<Button> _confirmButton;
    Handle<Button> _closeButton;
    Handle<Button> _closeButtonSecondary;
    Handle<Label> _errorText;

    bool _isSubmitting = false;
};

}  // namespace qm
