/*
 * Takes an inviter's uid, typed or offered by a deeplink, and registers it as the player's
 * referral. `SubmitAsync` rejects what can be decided locally, then calls the backend under the
 * connection blocker and turns each result into an error text or the success path. Success updates
 * `InviteLogic`, closes the window and may offer to send the inviter a friend request. That last
 * part outlives the window, so it works from values passed along and not from members.
 */
#include "ui/windows/invite/InviteReferralWindow.h"

#include <algorithm>
#include <optional>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/social/DeeplinkManager.h"
#include "backend/services/BackendProviders.h"
#include "backend/services/IFriendBackend.h"
#include "backend/services/IInviteBackend.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "core/text/Strings.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/FriendRequestSender.h"
#include "ui/windows/friends/SocialWindows.h"

namespace qm {

QM_COMPONENT(InviteReferralWindow);

namespace {

/// Whether the inviter is a friend already or has been asked. The friend list may not have been read yet in this
/// run; then the server is asked, and a failed read counts as neither.
Task<bool> IsFriendOrAskedAsync(std::string uid) {
    const FriendLogic& friends = GameLogic::Friend();
    std::optional<FriendRelationState> relation = friends.GetRelation(uid);
    // The server is asked only while the local list has not been read. Once it has, a uid without
    // a relation there is taken as a stranger.
    if (!relation && !friends.HasServerState()) {
        IFriendBackend& backend = FriendBackendProvider::Instance();
        const std::string myUid = SocialWindows::SignedInUid();
        try {
            if (!myUid.empty() && co_await backend.InitializeAsync()) {
                if (const auto edges = co_await backend.ReadMyEdgesAsync(myUid)) {
                    const auto edge = std::ranges::find(*edges, uid, &FriendEdgeDto::OtherUid);
                    if (edge != edges->end()) relation = edge->State;
                }
            }
        } catch (const std::exception& error) {
            Log::Warning("[InviteReferralWindow] Could not read the friend list: {}", error.what());
        }
    }
    // An empty relation equals neither value and gives false. So does a request received from the
    // inviter, and the prompt is then still shown.
    co_return relation == FriendRelationState::Mutual || relation == FriendRelationState::Requested;
}

}  // namespace

Task<> InviteReferralWindow::OpenPrefilledAsync(std::string referrerUid) {
    if (!UIManager::HasInstance()) co_return;
    // `OnShow` empties the input field, so the push is awaited first and `Prefill` comes after it;
    // a uid filled in earlier would be wiped.
    const auto pushed = co_await UIManager::Instance()->Push(WindowIds::InviteReferral, true, false);
    const auto window = pushed.As<InviteReferralWindow>();
    if (!window) co_return Log::Warning("[DeeplinkManager] 추천인 입력 창을 열지 못해 자동 입력을 건너뜁니다.");
    window->Prefill(referrerUid);
}

void InviteReferralWindow::WireDeeplinkOffers() {
    // No window owns this handler, so an offer can open the window when none exists. The unary
    // plus turns the captureless lambda into a plain function pointer.
    DeeplinkManager::OnReferralOffered().Subscribe(+[](const std::string& uid) { OpenPrefilledAsync(uid).Forget(); });
}

void InviteReferralWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_rewardHintText", _rewardHintText);
    fields.Optional("_uidInputField", _uidInputField);
    fields.Optional("_confirmButton", _confirmButton);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_closeButtonSecondary", _closeButtonSecondary);
    fields.Optional("_errorText", _errorText);
}

void InviteReferralWindow::OnInitialize() {
    if (_confirmButton) _confirmButton->OnClick.Subscribe(this, [this] { SubmitAsync().Forget(); });
    for (const Handle<Button>& close : {_closeButton, _closeButtonSecondary}) {
        if (close) close->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    }
    if (_uidInputField) _uidInputField->OnValueChanged.Subscribe(this, &InviteReferralWindow::HandleInputChanged);
}

void InviteReferralWindow::OnDestroy() {
    for (const Handle<Button>& button : {_confirmButton, _closeButton, _closeButtonSecondary}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    if (_uidInputField) _uidInputField->OnValueChanged.Unsubscribe(this);
}

void InviteReferralWindow::OnShow() {
    _isSubmitting = false;
    if (_titleText) _titleText->SetText(Localize("UI/Invite/ReferralTitle"));
    if (_rewardHintText) {
        // Without a configured reward the hint still shows, with nothing in the place of its
        // value.
        const auto reward = GameLogic::Invite().TryGetRefereeReward();
        _rewardHintText->SetText(Localize("UI/Invite/ReferralRewardHint",
                                          {{"VALUE", reward ? GameItemLogic::GetDisplayText(*reward) : ""}}));
    }
    // The input is emptied before the confirm button is refreshed, because the button's state is
    // worked out from the text in the field.
    if (_uidInputField) _uidInputField->SetText("");
    ClearError();
    RefreshConfirmInteractable();
}

std::string InviteReferralWindow::InputText() const {
    return _uidInputField ? _uidInputField->Text() : std::string();
}

void InviteReferralWindow::Prefill(std::string_view uid) {
    if (!_uidInputField) return;
    const std::string trimmed(Trim(uid));
    // A blank uid leaves the field as it is. Otherwise spaces around it are cut, so " abc " is
    // filled in as "abc".
    if (trimmed.empty()) return;
    _uidInputField->SetText(trimmed);
    // Refreshed directly, so that the button is right whether or not setting the text raises
    // `OnValueChanged`.
    RefreshConfirmInteractable();
}

void InviteReferralWindow::HandleInputChanged(const std::string&) {
    // An error speaks of the text that was submitted, so it goes as soon as the text changes.
    ClearError();
    RefreshConfirmInteractable();
}

// Derived on each call from the flag and the text, with no stored copy. Whatever changes either of
// them must call `RefreshConfirmInteractable` afterwards.
bool InviteReferralWindow::IsConfirmInteractable() const {
    return !_isSubmitting && InviteLogic::IsValidUidFormat(InputText());
}

void InviteReferralWindow::RefreshConfirmInteractable() {
    if (_confirmButton) _confirmButton->SetInteractable(IsConfirmInteractable());
}

void InviteReferralWindow::ShowError(std::string_view message) {
    if (!_errorText) return;
    _errorText->SetText(std::string(message));
    // An empty message hides the label instead of showing an empty one.
    SetActive(_errorText, !message.empty());
}

void InviteReferralWindow::ClearError() {
    SetActive(_errorText, false);
}

// Runs the local checks first, cheapest way out before any server call, and only then locks the
// window and sends. Each failure leaves the window open with its text, so that the player can
// correct the input and try again.
Task<> InviteReferralWindow::SubmitAsync() {
    // Tested here as well as through the button's state, so a second call while one is running
    // does nothing.
    if (_isSubmitting || !_uidInputField) co_return;
    const std::string input = InputText();
    ClearError();
    // Only a uid's pattern goes to the server, never the text as typed.
    const auto uid = InviteLogic::TryExtractUid(input);
    if (!uid) co_return ShowError(Localize("UI/Invite/InvalidUid"));
    const std::string myUid = SocialWindows::SignedInUid();
    if (myUid.empty()) co_return ShowError(Localize("UI/Invite/ReferralFailed"));
    if (InviteLogic::IsSelfReferral(*uid, myUid)) co_return ShowError(Localize("UI/Invite/SelfReferralBlocked"));
    if (!SocialWindows::IsReachable()) co_return ShowError(Localize("UI/Invite/Offline"));

    // Set with no wait since the test at the top, so two calls cannot both come this far.
    _isSubmitting = true;
    RefreshConfirmInteractable();
    SocialWindows::SetConnectionBlockerActive(true);
    bool isReady = false;
    // Kept outside the block below, whose end takes the blocker down before an error, toast or
    // dialog is shown.
    std::optional<InviteReferralResultDto> answer;
    {
        const ScopeGuard done([this, life = Life()] {
            // The blocker goes before the life test because it is not part of this window and
            // would otherwise stay up once the window is gone. The lines after the test touch
            // members and need the window alive.
            SocialWindows::SetConnectionBlockerActive(false);
            if (!*life) return;
            _isSubmitting = false;
            RefreshConfirmInteractable();
        });
        IInviteBackend& backend = InviteBackendProvider::Instance();
        isReady = co_await backend.InitializeAsync();
        if (isReady) answer = co_await backend.CreateReferralAsync(*uid);
    }
    if (!IsAlive()) co_return;
    // A backend that did not initialize and a call that gave no answer look the same to the
    // player; the specific texts below need a real answer.
    if (!isReady || !answer) co_return ShowError(Localize("UI/Invite/ReferralFailed"));
    switch (answer->Result) {
        // Results that match a local check reuse its text: an unknown target reads as an invalid
        // uid, just like input from which no uid could be taken.
        case InviteReferralResult::Ok: co_return co_await HandleReferralSucceededAsync(*uid);
        case InviteReferralResult::SelfReferral: co_return ShowError(Localize("UI/Invite/SelfReferralBlocked"));
        case InviteReferralResult::TargetNotFound: co_return ShowError(Localize("UI/Invite/InvalidUid"));
        case InviteReferralResult::AlreadyReferred: co_return ShowError(Localize("UI/Invite/AlreadyReferred"));
        default: co_return ShowError(Localize("UI/Invite/ReferralFailed"));
    }
}

Task<> InviteReferralWindow::HandleReferralSucceededAsync(std::string referrerUid) {
    Analytics::Track(AnalyticsEvents::UserreferralMakearecommendation());
    Analytics::Track(AnalyticsEvents::UserreferralMakearecommendationU());
    InviteLogic& invite = GameLogic::Invite();
    // The state is replaced as a whole, so the received count is read back and passed in unchanged
    // while the referrer is set.
    invite.SetServerState({referrerUid, invite.GetReceivedCount()});
    SocialWindows::ShowToast(Localize("UI/Invite/ReferralSuccess"));
    // The window closes before the prompt opens. The steps after this read no member of it and
    // work from the uid they are given.
    if (UIManager::HasInstance()) co_await UIManager::Instance()->Pop(true);
    co_await ShowFriendRequestPromptAsync(std::move(referrerUid));
}

Task<> InviteReferralWindow::ShowFriendRequestPromptAsync(std::string referrerUid) {
    // Without a registered sender a confirmed prompt could do nothing, so the question is not
    // asked at all.
    const auto sender = SceneServices::TryGet<IFriendRequestSender>();
    if (!sender || !UIManager::HasInstance()) co_return;
    if (co_await IsFriendOrAskedAsync(referrerUid)) co_return;
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(Localize("UI/Invite/FriendRequestConfirm"));
    if (!dialog) co_return;
    // The dialog owns this subscription, not the referral window, which has been popped by now.
    // The callback therefore captures only the sender and the uid.
    dialog->OnConfirmClicked.Subscribe(
        dialog.Get(), [sender, referrerUid] { HandleFriendRequestConfirmedAsync(sender, referrerUid).Forget(); });
}

Task<> InviteReferralWindow::HandleFriendRequestConfirmedAsync(Handle<IFriendRequestSender> sender,
                                                               std::string targetUid) {
    co_await ConfirmWindow::PopIfTopAsync();
    // Tested again because the sender may have gone while the dialog was open or closing.
    if (!sender) co_return;
    // The sender also answers true for a friend or a player asked before; only a request that changed how the two
    // stand was sent now.
    const FriendLogic& friends = GameLogic::Friend();
    // Must be read before sending. From no relation to `Requested` the message shows; from
    // `Requested` to `Requested` nothing changed and it stays silent.
    const std::optional<FriendRelationState> before = friends.GetRelation(targetUid);
    if (co_await sender->SendFriendRequestAsync(targetUid) && friends.GetRelation(targetUid) != before) {
        co_await SystemMessageWindow::ShowMessageAsync(Localize("UI/Invite/FriendRequestSent"),
                                                       SocialWindows::ToastTextColor,
                                                       SocialWindows::ToastDurationSeconds, true);
    }
}

}  // namespace qm
