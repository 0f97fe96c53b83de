/*
 * Shows one of three states, chosen by connection and sign-in, and leads from the enter button to
 * the ranking. The state is chosen in OnShow and not looked at again while the window stays open.
 * Entering goes through a confirm window, whose confirm event starts EnterSeasonAsync; that enters
 * the season through RemoteSaveManager, takes the confirm and the intro off the stack and pushes
 * the ranking. _isEntering keeps a second entry from starting meanwhile.
 */
#include "ui/windows/rank/TownRankIntroWindow.h"

#include "backend/sync/RemoteSaveManager.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(TownRankIntroWindow);

void TownRankIntroWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_enterButton", _enterButton);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_defaultStateObject", _defaultStateObject);
    fields.Required("_notLoggedInStateObject", _notLoggedInStateObject);
    fields.Required("_offlineStateObject", _offlineStateObject);
    fields.Required("_goLoginButton", _goLoginButton);
    fields.Required("_offlineConfirmButton", _offlineConfirmButton);
}

void TownRankIntroWindow::OnInitialize() {
    _enterButton->OnClick.Subscribe(this, [this] { ShowEnterConfirmAsync().Forget(); });
    for (const Handle<Button>& button : {_closeButton, _offlineConfirmButton}) {
        button->OnClick.Subscribe(this, [] { UIManager::Instance()->Pop(true).Forget(); });
    }
    _goLoginButton->OnClick.Subscribe(this, [this] { GoLoginAsync().Forget(); });
}

void TownRankIntroWindow::OnDestroy() {
    for (const Handle<Button>& button : {_enterButton, _closeButton, _offlineConfirmButton, _goLoginButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
}

void TownRankIntroWindow::OnShow() {
    _isEntering = false;
    // Undoes an info-only mode left from an earlier showing. For the same reason SetInfoOnlyMode
    // has to be called after the window has shown: set before, it would be overwritten here.
    SetActive(_enterButton, true);
    ApplyState();
}

void TownRankIntroWindow::SetInfoOnlyMode(bool isInfoOnly) {
    SetActive(_enterButton, !isInfoOnly);
}

// The three conditions exclude each other, so exactly one state shows. Offline comes first: a
// signed-out player without a connection sees only the offline state.
void TownRankIntroWindow::ApplyState() {
    const bool reachable = Ports::Get<IDevice>().InternetReachability() != Reachability::NotReachable;
    const bool signedIn = RemoteSaveManager::HasInstance() && RemoteSaveManager::Instance()->IsOptedIn();
    SetActive(_offlineStateObject, !reachable);
    SetActive(_notLoggedInStateObject, reachable && !signedIn);
    SetActive(_defaultStateObject, reachable && signedIn);
}

Task<> TownRankIntroWindow::GoLoginAsync() {
    if (!UIManager::HasInstance()) co_return;
    const auto ui = UIManager::Instance();
    // Pop names no window, so the check keeps it from closing another one that has come on top.
    if (ui->GetTopWindowId() == WindowIds::TownRankIntro) co_await ui->Pop(true);
    co_await ui->Push(WindowIds::Login, true, false);
}

Task<> TownRankIntroWindow::ShowEnterConfirmAsync() {
    if (_isEntering || !UIManager::HasInstance()) co_return;
    // A second tap while the confirm window is already on top opens no further one.
    if (UIManager::Instance()->GetTopWindowId() == WindowIds::Confirm) co_return;
    const auto confirm = co_await ConfirmWindow::TryOpenAsync(Localize("UI/TownRank/EnterConfirm"));
    if (confirm) confirm->OnConfirmClicked.Subscribe(this, [this] { EnterSeasonAsync().Forget(); });
}

Task<> TownRankIntroWindow::EnterSeasonAsync() {
    if (_isEntering) co_return;
    _isEntering = true;
    if (RemoteSaveManager::HasInstance()) co_await RemoteSaveManager::Instance()->EnterSeasonAsync();
    // Asked again because the UI manager may have gone during the wait for the cloud.
    if (!UIManager::HasInstance()) {
        _isEntering = false;
        co_return;
    }
    const auto ui = UIManager::Instance();
    // The confirm window lies over the intro, so it has to go first; only then can the intro be
    // found on top and popped.
    if (ui->GetTopWindowId() == WindowIds::Confirm) co_await ui->Pop(true);
    if (ui->GetTopWindowId() == WindowIds::TownRankIntro) co_await ui->Pop(true);
    co_await ui->Push(WindowIds::TownRank, true, false);
    _isEntering = false;
}

}  // namespace qm
