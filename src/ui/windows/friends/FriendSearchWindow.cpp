/*
 * Runs a three-step window: typed text is parsed into a uid or nickname query, the matches are
 * offered as rows when there is a choice, and the chosen player is shown with a send button. A uid
 * lookup or a lone nickname match skips the rows and goes straight to the result. _activeStep
 * decides which group is visible and which label takes an error, so a step must be switched before
 * its error is shown. _isBusy keeps searches, selections and sends from overlapping, and after
 * each server wait the code checks that the window is still alive before using the answer.
 */
#include "ui/windows/friends/FriendSearchWindow.h"

#include "backend/services/BackendProviders.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "core/text/Strings.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/social/FriendLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/ProfileCell.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/SocialWindows.h"

namespace qm {

QM_COMPONENT(FriendSearchWindow);

namespace {

void SetupProfileCell(ProfileCell& cell, const FriendDisplayDto& record) {
    const FriendDisplaySnapshot display = SocialWindows::ToDisplaySnapshot(record);
    SocialWindows::SetupProfile(cell, &display);
}

// Uses no member of the window, so the cancel buttons can start it without capturing this.
Task<> PopTopAsync() {
    if (UIManager::HasInstance()) co_await UIManager::Instance()->Pop(true);
}

}  // namespace

void FriendSearchWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_inputGroup", _inputGroup);
    fields.Optional("_searchInputField", _searchInputField);
    fields.Optional("_searchButton", _searchButton);
    fields.Optional("_inputErrorText", _inputErrorText);
    fields.Optional("_inputCancelButton", _inputCancelButton);
    fields.Optional("_cancelButtonExtra", _cancelButtonExtra);
    fields.Optional("_candidatesGroup", _candidatesGroup);
    fields.Optional("_candidateCellTemplate", _candidateCellTemplate);
    fields.Optional("_candidateRowsRoot", _candidateRowsRoot);
    fields.Optional("_tooManyResultsText", _tooManyResultsText);
    fields.Optional("_candidatesErrorText", _candidatesErrorText);
    fields.Optional("_searchAgainButton", _searchAgainButton);
    fields.Optional("_candidatesCancelButton", _candidatesCancelButton);
    fields.Optional("_resultGroup", _resultGroup);
    fields.Optional("_resultProfileCell", _resultProfileCell);
    fields.Optional("_sendButton", _sendButton);
    fields.Optional("_resultErrorText", _resultErrorText);
    fields.Optional("_resultCancelButton", _resultCancelButton);
}

void FriendSearchWindow::OnInitialize() {
    if (_searchButton) _searchButton->OnClick.Subscribe(this, [this] { SearchAsync().Forget(); });
    // Cancel closes the window from whichever step it is on; going back to the input is the work
    // of the search-again button.
    for (const Handle<Button>& cancel :
         {_inputCancelButton, _cancelButtonExtra, _candidatesCancelButton, _resultCancelButton}) {
        if (cancel) cancel->OnClick.Subscribe(this, [] { PopTopAsync().Forget(); });
    }
    if (_searchAgainButton) _searchAgainButton->OnClick.Subscribe(this, &FriendSearchWindow::HandleSearchAgainClicked);
    if (_sendButton) _sendButton->OnClick.Subscribe(this, [this] { SendAsync().Forget(); });
    if (_searchInputField) _searchInputField->OnValueChanged.Subscribe(this, &FriendSearchWindow::HandleInputChanged);
    // The template is only a model to clone rows from and must not show as a row itself.
    if (_candidateCellTemplate) _candidateCellTemplate->Object().SetActive(false);
}

// Rows are destroyed here along with the subscriptions, as they were created at run time by
// ShowCandidatesStep.
void FriendSearchWindow::OnDestroy() {
    for (const Handle<Button>& button : {_searchButton, _inputCancelButton, _cancelButtonExtra, _candidatesCancelButton,
                                         _resultCancelButton, _searchAgainButton, _sendButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    if (_searchInputField) _searchInputField->OnValueChanged.Unsubscribe(this);
    ClearCandidateRows();
}

// Each showing starts from an empty input step, so no uid, row or error from an earlier use
// carries over.
void FriendSearchWindow::OnShow() {
    _isBusy = false;
    _resultUid.reset();
    ClearError();
    ClearCandidateRows();
    ShowStep(Step::Input);
    if (_searchInputField) _searchInputField->SetText("");
}

void FriendSearchWindow::HandleInputChanged(const std::string&) {
    ClearError();
    RefreshSearchInteractable();
}

// The button needs an idle window and text that is not blank: "   " keeps it disabled. It depends
// on _isBusy, so it has to be called again whenever that flag changes while the input step is
// visible.
void FriendSearchWindow::RefreshSearchInteractable() {
    if (!_searchButton) return;
    _searchButton->SetInteractable(!_isBusy && _searchInputField && !IsBlank(_searchInputField->Text()));
}

void FriendSearchWindow::ShowStep(Step step) {
    _activeStep = step;
    SetActive(_inputGroup, step == Step::Input);
    SetActive(_candidatesGroup, step == Step::Candidates);
    SetActive(_resultGroup, step == Step::Result);
    RefreshSearchInteractable();
}

// The message goes to the label of the active step. An empty message hides the label, and a step
// without a label drops the message.
void FriendSearchWindow::ShowError(std::string_view message) {
    const Handle<Label>& label = _activeStep == Step::Input        ? _inputErrorText
                                 : _activeStep == Step::Candidates ? _candidatesErrorText
                                                                   : _resultErrorText;
    if (!label) return;
    label->SetText(std::string(message));
    SetActive(label, !message.empty());
}

// Hides all three labels, not just the active one, since the error may have been shown on a step
// that has been left.
void FriendSearchWindow::ClearError() {
    for (const Handle<Label>& label : {_inputErrorText, _candidatesErrorText, _resultErrorText})
        SetActive(label, false);
}

void FriendSearchWindow::ClearCandidateRows() {
    DestroyObjects(_candidateCells);
    SetActive(_tooManyResultsText, false);
}

void FriendSearchWindow::BeginBusy() {
    _isBusy = true;
    SocialWindows::SetConnectionBlockerActive(true);
}

// Does not refresh the search button. The searches do that themselves; a send runs on the result
// step, and its one way back to the input refreshes through ShowStep.
void FriendSearchWindow::EndBusy() {
    SocialWindows::SetConnectionBlockerActive(false);
    _isBusy = false;
}

// The checks that need no server come first, and each ends the search with its own message, so the
// blocker goes up only for a query that can be sent.
Task<> FriendSearchWindow::SearchAsync() {
    if (_isBusy || !_searchInputField) co_return;
    ClearError();
    const auto query = FriendSearchQueryLogic::TryParse(_searchInputField->Text());
    if (!query) co_return ShowError(Localize("UI/Friend/SearchInvalidInput"));
    const std::string myUid = SocialWindows::SignedInUid();
    if (myUid.empty()) co_return ShowError(Localize("UI/Friend/RequestFailed"));
    if (!SocialWindows::IsReachable()) co_return ShowError(Localize("UI/Friend/Offline"));
    if (query->Kind == FriendSearchKind::Nickname) {
        co_await SearchByNicknameAsync(*query, myUid);
    } else {
        co_await SearchByUidAsync(query->Uid, myUid);
    }
}

Task<> FriendSearchWindow::SearchByUidAsync(std::string uid, std::string myUid) {
    if (FriendLogic::IsSelfRequest(uid, myUid)) co_return ShowError(Localize("UI/Friend/SelfRequest"));
    // A known friend or pending request is answered from local data, without asking the server.
    if (TryShowCachedRelationError(GameLogic::Friend(), uid)) co_return;

    BeginBusy();
    RefreshSearchInteractable();
    FriendLookupDto found;
    // Read once before the wait, so the record is stored under the same season it was looked up
    // for, even if the season changes meanwhile.
    const std::string seasonId = SocialWindows::CurrentSeasonId();
    {
        // The guard runs on every way out of this block, a thrown failure included, so the screen
        // cannot stay covered. The block ends before the answer is examined, so errors appear with
        // the blocker already down.
        const ScopeGuard done([this, life = Life()] {
            EndBusy();
            if (*life) RefreshSearchInteractable();
        });
        IFriendBackend& backend = FriendBackendProvider::Instance();
        if (co_await backend.InitializeAsync()) found = co_await backend.LookUpPlayerAsync(uid, seasonId);
    }
    // The window may have been destroyed during the wait; past this point its labels and steps are
    // used.
    if (!IsAlive()) co_return;
    // A read that failed is no proof that nobody has the uid.
    if (!found.IsSuccess) co_return ShowError(Localize("UI/Friend/RequestFailed"));
    if (!found.Record) co_return ShowError(Localize("UI/Friend/TargetNotFound"));
    EnterResultStep(*found.Record, seasonId);
}

Task<> FriendSearchWindow::SearchByNicknameAsync(FriendSearchQuery query, std::string myUid) {
    BeginBusy();
    RefreshSearchInteractable();
    // Stays empty when the backend could not be made ready, which is reported below as a failed
    // request and not as "no result".
    std::optional<FriendNicknameSearchResultDto> result;
    bool isReady = false;
    {
        const ScopeGuard done([this, life = Life()] {
            EndBusy();
            if (*life) RefreshSearchInteractable();
        });
        IFriendBackend& backend = FriendBackendProvider::Instance();
        isReady = co_await backend.InitializeAsync();
        if (isReady) {
            result = co_await backend.SearchProfilesByNicknameAsync(query.NicknameKey, query.NicknameTag,
                                                                    MaxNicknameMatches);
        }
    }
    if (!IsAlive()) co_return;
    if (!isReady || !result) co_return ShowError(Localize("UI/Friend/RequestFailed"));

    std::vector<FriendDisplayDto> candidates;
    for (const FriendDisplayDto& candidate : result->Candidates) {
        // The search can return the player's own profile, which must not be offered. With two
        // matches, one of them the player, a single candidate is left and the row step is skipped.
        if (candidate.Uid != myUid) candidates.push_back(candidate);
    }
    if (candidates.empty()) co_return ShowError(Localize("UI/Friend/SearchNoResult"));
    const std::string seasonId = SocialWindows::CurrentSeasonId();
    // A lone candidate is taken directly only if the server held nothing back. When more matches
    // exist, even one row is listed, so that the hint about too many results is seen.
    if (candidates.size() == 1 && !result->HasMoreThanMax) co_return TrySelectCandidate(candidates.front(), seasonId);
    ShowCandidatesStep(candidates, result->HasMoreThanMax, seasonId);
}

// Only Mutual and Requested stop the player. Received, or no relation at all, returns false, so
// someone who has already sent a request can still be selected and asked in turn.
bool FriendSearchWindow::TryShowCachedRelationError(const FriendLogic& friends, std::string_view uid) {
    const auto relation = friends.GetRelation(uid);
    if (relation == FriendRelationState::Mutual) {
        ShowError(Localize("UI/Friend/AlreadyFriends"));
        return true;
    }
    if (relation == FriendRelationState::Requested) {
        ShowError(Localize("UI/Friend/AlreadyRequested"));
        return true;
    }
    return false;
}

void FriendSearchWindow::ShowCandidatesStep(const std::vector<FriendDisplayDto>& candidates, bool hasMoreThanMax,
                                            const std::string& seasonId) {
    ClearCandidateRows();
    ShowStep(Step::Candidates);
    // Has to follow ClearCandidateRows, which hides this hint.
    SetActive(_tooManyResultsText, hasMoreThanMax);
    if (!_candidateCellTemplate || !_candidateRowsRoot) {
        return Log::Warning("[FriendSearchWindow] 후보 셀 템플릿/루트 미배선 — 프리팹 배선을 확인하세요.");
    }
    for (const FriendDisplayDto& candidate : candidates) {
        const auto cell = UITemplateInstantiator::Instantiate(_candidateCellTemplate, _candidateRowsRoot);
        if (!cell) continue;
        SetupProfileCell(*cell, candidate);
        // Recorded before the button is looked for, so a row that turns out to have none is still
        // destroyed with the rest.
        _candidateCells.push_back(cell);
        Handle<Button> button = cell->GetComponent<Button>();
        // The button may sit on a child of the cell, and an inactive child counts too.
        if (!button) button = cell->Object().GetComponentInChildren<Button>(Inactive::Include);
        if (!button) {
            Log::Warning(
                "[FriendSearchWindow] 후보 ProfileCell 템플릿에 Button 이 없어 행을 선택할 수 없습니다 — 프리팹 배선을 "
                "확인하세요.");
            continue;
        }
        // The candidate and season are captured by value, because the list they come from is gone
        // by the time a row is tapped.
        button->OnClick.Subscribe(this, [this, candidate, seasonId] { TrySelectCandidate(candidate, seasonId); });
    }
}

// Reached from a row tap or from a lone nickname match. The relation is checked here because a
// nickname search learns the uid only from the answer; an error lands on the step still showing,
// the rows in the first case and the input in the second.
void FriendSearchWindow::TrySelectCandidate(const FriendDisplayDto& candidate, const std::string& seasonId) {
    if (_isBusy) return;
    ClearError();
    if (TryShowCachedRelationError(GameLogic::Friend(), candidate.Uid)) return;
    EnterResultStep(candidate, seasonId);
}

// Puts the record into the friend data under its season as well as on screen, and sets the uid
// that SendAsync will use. The candidate rows are only hidden, not destroyed.
void FriendSearchWindow::EnterResultStep(const FriendDisplayDto& record, const std::string& seasonId) {
    GameLogic::Friend().SetDisplaySnapshot(record.Uid, seasonId, SocialWindows::ToDisplaySnapshot(record));
    _resultUid = record.Uid;
    ClearError();
    ShowStep(Step::Result);
    if (_resultProfileCell) SetupProfileCell(*_resultProfileCell, record);
}

void FriendSearchWindow::HandleSearchAgainClicked() {
    if (_isBusy) return;
    ClearError();
    ClearCandidateRows();
    // The typed text is kept, so the player can correct it instead of starting over.
    ShowStep(Step::Input);
}

// Both limits are checked against local data before the network is tried. The server can still
// answer with the same limits, which the switch below handles.
Task<> FriendSearchWindow::SendAsync() {
    if (_isBusy || !_resultUid || _resultUid->empty()) co_return;
    ClearError();
    FriendLogic& friends = GameLogic::Friend();
    if (!friends.CanSendMore()) co_return ShowError(Localize("UI/Friend/MySentFull"));
    if (friends.IsFriendListFull()) co_return ShowError(Localize("UI/Friend/MyFriendsFull"));
    if (!SocialWindows::IsReachable()) co_return ShowError(Localize("UI/Friend/Offline"));

    // Copied before the wait, because OnShow resets _resultUid; the answer must be recorded for
    // the player the request was sent to.
    const std::string targetUid = *_resultUid;
    BeginBusy();
    std::optional<FriendActionResult> result;
    {
        const ScopeGuard done([this] { EndBusy(); });
        IFriendBackend& backend = FriendBackendProvider::Instance();
        if (co_await backend.InitializeAsync()) result = (co_await backend.SendFriendRequestAsync(targetUid)).Result;
    }
    if (!IsAlive()) co_return;
    // An empty result means the backend was not ready, and it takes the same path as Failed.
    switch (result.value_or(FriendActionResult::Failed)) {
        case FriendActionResult::Ok:
            friends.ApplyLocalEdgeChange(targetUid, FriendRelationState::Requested, ServerTimeProvider::UtcNow());
            SocialWindows::ShowToast(Localize("UI/Invite/FriendRequestSent"));
            co_return co_await PopTopAsync();
        case FriendActionResult::AcceptedImmediately:
            friends.ApplyLocalEdgeChange(targetUid, FriendRelationState::Mutual, ServerTimeProvider::UtcNow());
            SocialWindows::ShowToast(Localize("UI/Friend/AcceptedImmediately"));
            co_return co_await PopTopAsync();
        case FriendActionResult::SelfRequest: co_return ShowError(Localize("UI/Friend/SelfRequest"));
        case FriendActionResult::TargetNotFound:
            // The step is switched first, so the error appears on the input label, where another
            // search can be typed.
            ShowStep(Step::Input);
            co_return ShowError(Localize("UI/Friend/TargetNotFound"));
        // What the server holds, perhaps by a request of ours whose answer was lost: the list shows it from now on.
        case FriendActionResult::AlreadyFriends:
            friends.ApplyLocalEdgeChange(targetUid, FriendRelationState::Mutual, ServerTimeProvider::UtcNow());
            co_return ShowError(Localize("UI/Friend/AlreadyFriends"));
        case FriendActionResult::AlreadyRequested:
            friends.ApplyLocalEdgeChange(targetUid, FriendRelationState::Requested, ServerTimeProvider::UtcNow());
            co_return ShowError(Localize("UI/Friend/AlreadyRequested"));
        case FriendActionResult::MySentFull: co_return ShowError(Localize("UI/Friend/MySentFull"));
        case FriendActionResult::MyFriendsFull: co_return ShowError(Localize("UI/Friend/MyFriendsFull"));
        default: co_return ShowError(Localize("UI/Friend/RequestFailed"));
    }
}

}  // namespace qm
