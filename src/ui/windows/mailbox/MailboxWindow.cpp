/*
 * Shows the mailbox, keeping its rows in step with the mail state held by GameLogic::Mail().
 * Showing the window starts a server fetch and draws what is already known; the fetch stores its
 * result in the mail state, and Refresh then rebuilds the rows from there. A press on a row's
 * claim button runs ClaimAsync, which leaves the granting and saving to MailClaimFlow and handles
 * the blocker, the effects and the messages. Two flags keep a second fetch or a second claim from
 * starting while one runs. The coroutines hold the window by handle, because it may be destroyed
 * while they wait.
 */
#include "ui/windows/mailbox/MailboxWindow.h"

#include <algorithm>

#include "app/save/SaveNotices.h"
#include "backend/services/BackendProviders.h"
#include "core/Log.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/LanguageCodeUtil.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/SocialWindows.h"
#include "ui/windows/mailbox/MailClaimFlow.h"

namespace qm {

QM_COMPONENT(MailboxWindow);

namespace {

bool IsSignedIn() {
    const auto auth = IAuthSession::Find();
    // Without a session object the player counts as signed out.
    return auth && auth->IsSignedIn();
}

/// A list counts when it answered at all.
void Append(std::vector<MailDto>& mails, const MailListResult& list) {
    if (list.IsSuccess) mails.insert(mails.end(), list.Mails.begin(), list.Mails.end());
}

}  // namespace

// Filters first and caps afterwards: of 60 mails with 15 expired, the 45 left come back in the
// order they were given, without a sort.
std::vector<MailListItem> MailboxWindow::ToVisibleItems(const std::vector<MailDto>& mailDtos, DateTime utcNow) {
    std::vector<MailListItem> items;
    items.reserve(mailDtos.size());
    for (const MailDto& dto : mailDtos) {
        const auto status = MailLogic::TryParseStatus(dto.Status);
        if (!status) {
            Log::Error("[MailboxWindow] 미지의 우편 상태 '{}' (mailId={}) — 셀 미표시(fail-fast).", dto.Status, dto.Id);
            continue;
        }
        if (MailLogic::IsExpired(dto.ExpiresAtEpochSeconds, utcNow)) continue;
        items.push_back({.Scope = dto.Scope,
                         .Id = dto.Id,
                         .TitleMap = dto.TitleMap,
                         .BodyMap = dto.BodyMap,
                         .Attachments = MailClaimFlow::ToAttachments(dto.Attachments),
                         .Status = *status,
                         .ExpiresAtEpochSeconds = dto.ExpiresAtEpochSeconds,
                         .CreatedAtEpochSeconds = dto.CreatedAtEpochSeconds});
    }
    if (items.size() > MaxVisibleMailCount) {
        // Newest first, so the cut below drops the oldest. Being stable, the sort keeps mails of
        // the same second in their given order, which puts personal ones before global ones when
        // the fetch calls it.
        std::ranges::stable_sort(items, std::ranges::greater(), &MailListItem::CreatedAtEpochSeconds);
        items.resize(MaxVisibleMailCount);
    }
    return items;
}

void MailboxWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_listGroup", _listGroup);
    fields.Optional("_rowsRoot", _rowsRoot);
    fields.Optional("_mailCellTemplate", _mailCellTemplate);
    fields.Optional("_emptyText", _emptyText);
    fields.Optional("_offlineText", _offlineText);
    fields.Optional("_loadingIndicator", _loadingIndicator);
    fields.Optional("_signInGroup", _signInGroup);
    fields.Optional("_signInButton", _signInButton);
    fields.Optional("_resourcePanel", _resourcePanel);
}

void MailboxWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [] { UIManager::Instance()->Pop(true).Forget(); });
    if (_signInButton) {
        _signInButton->OnClick.Subscribe(this, [] { UIManager::Instance()->Push(WindowIds::Login, true).Forget(); });
    }
    if (_mailCellTemplate) _mailCellTemplate->Object().SetActive(false);
}

void MailboxWindow::OnDestroy() {
    for (const Handle<Button>& button : {_closeButton, _signInButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    Unsubscribe();
    DestroyRows();
}

void MailboxWindow::OnShow() {
    Subscribe();
    // Started ahead of Refresh, which reads the fetching flag to choose between the loading sign
    // and the list.
    FetchServerStateAsync().Forget();
    Refresh();
    RefreshResourcePanel();
}

void MailboxWindow::OnHide() {
    // A fetch still under way is not stopped: it stores its result, but redraws nothing while the
    // window is hidden.
    Unsubscribe();
    DestroyRows();
}

void MailboxWindow::Subscribe() {
    // Ends earlier watches first, so that subscribing twice does not leave two refreshes for one
    // change.
    Unsubscribe();
    _mailChanges = GameLogic::Mail().OnMailStateChanged.Watch([this] { Refresh(); });
    if (const auto auth = IAuthSession::Find()) {
        _authChanges = auth->OnStateChanged.Watch([this](AuthState) {
            // Signing in while the window is open loads the mail at once; after a sign-out the
            // fetch returns early and Refresh shows the invitation.
            FetchServerStateAsync().Forget();
            Refresh();
        });
    }
}

void MailboxWindow::Unsubscribe() {
    _mailChanges.Run();
    _authChanges.Run();
}

// Gives up quietly when a fetch is running, nobody is signed in or the server can't be reached.
// After a wait, the handle is tested before a member is touched.
Task<> MailboxWindow::FetchServerStateAsync() {
    if (_isFetchingServerState || !IsSignedIn() || !SocialWindows::IsReachable()) co_return;
    const Handle<MailboxWindow> self = this;
    _isFetchingServerState = true;
    // Runs on every way out, exceptions included. The flag falls before the refresh, which would
    // otherwise still take the window to be loading.
    const ScopeGuard done([self] {
        if (!self) return;
        self->_isFetchingServerState = false;
        if (self->IsVisible()) self->Refresh();
    });
    try {
        IMailBackend& backend = MailBackendProvider::Instance();
        if (!co_await backend.InitializeAsync()) {
            if (self) MarkNetworkError();
            co_return;
        }
        // Leftover claims are finished before the lists are read, so that the lists can already
        // show their outcome.
        co_await MailClaimFlow::ReconcileOutboxAsync();
        const auto auth = IAuthSession::Find();
        // The session is looked up again here, as it may have changed during the waits above.
        const std::string uid = auth ? auth->UserId() : std::string();
        const MailListResult personal = co_await backend.FetchMailsAsync(uid);
        const MailListResult global = co_await backend.FetchGlobalMailsAsync(uid);
        if (!self) co_return;
        // With neither list read, the mail state is left untouched, so rows loaded earlier stay.
        if (!personal.IsSuccess && !global.IsSuccess) co_return MarkNetworkError();

        std::vector<MailDto> mails;
        Append(mails, personal);
        Append(mails, global);
        const DateTime utcNow = ServerTimeProvider::UtcNow();
        // One list read is shown, but the other's failure is no empty mailbox: an empty list says it was not loaded.
        _hasNetworkError = !personal.IsSuccess || !global.IsSuccess;
        // The error flag is set before this call, so a refresh set off by the new state reads the
        // right one.
        GameLogic::Mail().SetServerState(ToVisibleItems(mails, utcNow), utcNow);
    } catch (const std::exception& error) {
        Log::Warning("[MailboxWindow] 우편 목록 조회 실패: {}", error.what());
        if (self) MarkNetworkError();
    }
}

void MailboxWindow::MarkNetworkError() {
    _hasNetworkError = true;
    if (IsVisible()) Refresh();
}

void MailboxWindow::Refresh() {
    const bool isSignedIn = IsSignedIn();
    SetActive(_signInGroup, !isSignedIn);
    SetActive(_listGroup, isSignedIn);
    if (!isSignedIn) {
        for (const auto& notice : {_loadingIndicator, _emptyText, _offlineText}) SetActive(notice, false);
        return DestroyRows();
    }
    // The loading sign is for the first load only: once a server state exists, a later fetch
    // leaves the current rows on screen.
    const bool isLoading = _isFetchingServerState && !GameLogic::Mail().HasServerState();
    SetActive(_loadingIndicator, isLoading);
    if (isLoading) {
        DestroyRows();
        SetActive(_emptyText, false);
        SetActive(_offlineText, false);
        return;
    }
    const int count = RebuildList();
    const bool isOffline = !SocialWindows::IsReachable() || _hasNetworkError;
    // The notices stand in for an empty list only. With three mails and no connection neither
    // shows; with none and no connection the offline one does.
    SetActive(_offlineText, count == 0 && isOffline);
    SetActive(_emptyText, count == 0 && !isOffline);
}

int MailboxWindow::RebuildList() {
    DestroyRows();
    const DateTime utcNow = ServerTimeProvider::UtcNow();
    std::vector<MailListItem> mails;
    std::ranges::copy_if(GameLogic::Mail().GetMails(), std::back_inserter(mails), [utcNow](const MailListItem& mail) {
        // Expiry is tested again because time has passed since the fetch: a mail stored with 30
        // seconds left is gone from a rebuild a minute later.
        return !MailLogic::IsExpired(mail.ExpiresAtEpochSeconds, utcNow);
    });
    MailLogic::SortMails(mails, utcNow);
    // The count is still returned when rows cannot be made, since Refresh chooses its notice by
    // it.
    if (!_mailCellTemplate || !_rowsRoot) return static_cast<int>(mails.size());

    const std::string languageCode = LanguageCodeUtil::CurrentCode();
    _spawnedCells.reserve(mails.size());
    for (const MailListItem& mail : mails) {
        const auto cell = UITemplateInstantiator::Instantiate(_mailCellTemplate, _rowsRoot);
        cell->Object().SetName("Mail" + std::to_string(_spawnedCells.size() + 1));
        cell->Object().SetActive(true);
        // Needed once for a new row, or its button would never raise OnClaimClicked.
        cell->OnInitialize();
        cell->SetData(mail, utcNow, languageCode);
        cell->OnClaimClicked.Subscribe(this, [this](MailCell& clicked) {
            if (!clicked.MailId().empty()) ClaimAsync(&clicked).Forget();
        });
        _spawnedCells.push_back(cell);
    }
    return static_cast<int>(mails.size());
}

void MailboxWindow::DestroyRows() {
    DestroyObjects(_spawnedCells);
}

Task<> MailboxWindow::ClaimAsync(Handle<MailCell> cell) {
    // One claim at a time for the whole window, not per row.
    if (_isProcessingClaim || !cell) co_return;
    if (!SocialWindows::IsReachable()) co_return Toast("UI/Mailbox/ClaimFailed");

    const Handle<MailboxWindow> self = this;
    // Copied out before the first wait, since a refresh meanwhile destroys the row.
    const std::string mailId = cell->MailId();
    const MailScope scope = cell->Scope();
    _isProcessingClaim = true;
    SocialWindows::SetConnectionBlockerActive(true);
    cell->SetClaimInteractable(false);

    std::optional<MailClaimResult> result;
    {
        // The inner block ends before the result is handled, so the blocker is down and the claim
        // flag cleared by the time a message, an effect or a refresh comes. An early return or an
        // exception undoes them too.
        const ScopeGuard done([self, cell] {
            if (self) self->_isProcessingClaim = false;
            SocialWindows::SetConnectionBlockerActive(false);
            if (cell) cell->SetClaimInteractable(true);
        });
        if (!co_await MailBackendProvider::Instance().InitializeAsync()) {
            Toast("UI/Mailbox/ClaimFailed");
            co_return;
        }
        result = co_await MailClaimFlow::ClaimAndApplyAsync(mailId, scope);
    }
    // Nothing is lost if the window is gone: ClaimAndApplyAsync has already applied the claim, and
    // only the display is skipped.
    if (!self) co_return;

    switch (result->ResultCode) {
        case MailClaimResultCode::Claimed:
        case MailClaimResultCode::AlreadyClaimed:
            // Comes before Refresh, which destroys the rows that the effect takes its positions
            // from.
            if (cell) PlayClaimEffect(*cell, *result);
            Refresh();
            RefreshResourcePanel();
            break;
        case MailClaimResultCode::Expired:
            Toast("UI/Mailbox/Expired");
            // The shown list is out of date, so it is read again.
            FetchServerStateAsync().Forget();
            break;
        case MailClaimResultCode::NotFound: FetchServerStateAsync().Forget(); break;
        // The mail stays as it was, to be claimed once the game can save.
        case MailClaimResultCode::CannotSave:
            Toast(SaveNotices::CannotSaveTerm(Preferences::LastFlushFailure()));
            break;
        default: Toast("UI/Mailbox/ClaimFailed"); break;
    }
}

void MailboxWindow::PlayClaimEffect(const MailCell& cell, const MailClaimResult& result) {
    if (result.Attachments.empty() || !CollectEffectManager::HasInstance()) return;
    CollectEffectManager& effects = *CollectEffectManager::Instance();
    cell.CollectAttachmentOrigins(_attachmentOriginBuffer);
    for (const MailCell::AttachmentOrigin& origin : _attachmentOriginBuffer) {
        effects.PlayCollectEffect(origin.Item, origin.ScreenPosition);
    }
    // Without a single icon to start from, the effects below all start from the middle of the row,
    // using the items in the server's answer.
    if (!_attachmentOriginBuffer.empty()) return;
    const Vec2 rowCenter = cell.GetComponent<UIRect>()->ScreenBounds().Center();
    for (const MailAttachmentDto& attachment : result.Attachments) {
        if (const auto item = MailLogic::ToGameItem(attachment.Type, attachment.Amount, attachment.Index)) {
            effects.PlayCollectEffect(*item, rowCenter);
        }
    }
}

void MailboxWindow::RefreshResourcePanel() {
    if (_resourcePanel) _resourcePanel->Refresh();
}

void MailboxWindow::Toast(std::string_view term) {
    SocialWindows::ShowToast(Localize(term));
}

}  // namespace qm
