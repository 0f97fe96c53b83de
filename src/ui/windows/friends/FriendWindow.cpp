/*
 * Shows the signed-in player's friend list and runs the accept, remove, reject and cancel actions
 * on its rows. A server read and a successful action both write into `FriendLogic`, and rows are
 * built from what it holds, not from the server's answer. `Refresh` picks which state the window
 * shows: sign-in, loading, list or offline text. Reads and actions are coroutines that can outlast
 * the window, so they test that it is alive after waits before they go on with it. One flag keeps
 * reads from overlapping and another does the same for actions.
 */
#include "ui/windows/friends/FriendWindow.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/auth/AuthManager.h"
#include "backend/services/BackendProviders.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "core/async/Combinators.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/text/Markup.h"
#include "logic/GameLogic.h"
#include "logic/text/LocalizeExtensions.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/FriendCell.h"
#include "ui/windows/friends/SocialWindows.h"
#include "ui/windows/rank/TownRankWindow.h"

namespace qm {

QM_COMPONENT(FriendWindow);

using SocialWindows::IsReachable;

// The references are bound as optional, which is why the code below tests the buttons, the count
// label, the template and the row roots before it uses them.
void FriendWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_friendCountText", _friendCountText);
    fields.Optional("_listGroup", _listGroup);
    fields.Optional("_receivedRowsRoot", _receivedRowsRoot);
    fields.Optional("_receivedTitle", _receivedTitle);
    fields.Optional("_sentRowsRoot", _sentRowsRoot);
    fields.Optional("_sentTitle", _sentTitle);
    fields.Optional("_friendRowsRoot", _friendRowsRoot);
    fields.Optional("_friendsTitle", _friendsTitle);
    fields.Optional("_cellTemplate", _cellTemplate);
    fields.Optional("_requestRow", _requestRow);
    fields.Optional("_requestButton", _requestButton);
    fields.Optional("_requestButtonExtra", _requestButtonExtra);
    fields.Optional("_offlineText", _offlineText);
    fields.Optional("_emptyText", _emptyText);
    fields.Optional("_loadingIndicator", _loadingIndicator);
    fields.Optional("_signInGroup", _signInGroup);
    fields.Optional("_signInButton", _signInButton);
}

void FriendWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_requestButton) _requestButton->OnClick.Subscribe(this, &FriendWindow::HandleRequestClicked);
    if (_requestButtonExtra) _requestButtonExtra->OnClick.Subscribe(this, &FriendWindow::HandleRequestClicked);
    if (_signInButton) _signInButton->OnClick.Subscribe(this, &FriendWindow::HandleSignInClicked);
    // The template only serves as the source for the copies that `SpawnRow` makes, so it is hidden
    // and does not show as a row of its own.
    if (_cellTemplate) _cellTemplate->Object().SetActive(false);
}

void FriendWindow::OnShow() {
    FriendLogic& friends = GameLogic::Friend();
    // Unsubscribing first keeps one subscription even if the window is shown twice without a hide
    // between; with two, each change would redraw the list twice.
    friends.OnFriendStateChanged.Unsubscribe(this);
    friends.OnFriendStateChanged.Subscribe(this, &FriendWindow::HandleFriendStateChanged);
    if (AuthManager::HasInstance()) {
        AuthManager::Instance()->OnStateChanged.Unsubscribe(this);
        AuthManager::Instance()->OnStateChanged.Subscribe(this, &FriendWindow::HandleAuthStateChanged);
    }
    // A due time of zero lets the next `Update` check at once, instead of waiting out an interval
    // left from an earlier showing.
    _nextReachabilityCheckTime = 0;
    // Recorded here so that `Update` reacts only to a change from now on; the read for this
    // showing is started just below.
    _isLastKnownReachable = IsReachable();
    // Runs up to its first wait, so the loading state below already knows that a read is under way.
    FetchServerStateAsync().Forget();
    Refresh();
}

// The subscriptions last only while the window is shown. A read still under way is not stopped:
// its result goes into `FriendLogic` without a redraw, and the next `OnShow` draws from there.
void FriendWindow::OnHide() {
    GameLogic::Friend().OnFriendStateChanged.Unsubscribe(this);
    if (AuthManager::HasInstance()) AuthManager::Instance()->OnStateChanged.Unsubscribe(this);
    ClearCells();
}

void FriendWindow::OnDestroy() {
    for (const Handle<Button>& button : {_closeButton, _requestButton, _requestButtonExtra, _signInButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    ClearCells();
}

// Polls the connection about once a second on the unscaled clock. With a check at 10.3 the next is
// due at 11.3, and frames before that return at the first test.
void FriendWindow::Update() {
    if (!IsVisible() || Time::UnscaledNow() < _nextReachabilityCheckTime) return;
    _nextReachabilityCheckTime = Time::UnscaledNow() + ReachabilityCheckIntervalSeconds;
    const bool isReachable = IsReachable();
    // Only a change of state goes further. Coming online starts a read and redraws; going offline
    // just redraws, which takes the request row away.
    if (isReachable == _isLastKnownReachable) return;
    _isLastKnownReachable = isReachable;
    if (isReachable) FetchServerStateAsync().Forget();
    Refresh();
}

// Reads the relations, then the display records that `FriendLogic` lacks for this season, and
// stores the records before the relations. It returns without a word when a read is running,
// nobody is signed in or the device is offline, so callers may start it freely.
Task<> FriendWindow::FetchServerStateAsync() {
    const std::string myUid = SocialWindows::SignedInUid();
    if (_isFetchingServerState || myUid.empty() || !IsReachable()) co_return;
    // No wait lies between the test above and this line, so a second call made during the first
    // one's waits finds the flag set.
    _isFetchingServerState = true;
    // Runs on every way out, also after an exception. The guard holds its own life token, so it
    // can tell that the window is gone before it touches a member. The redraw has to follow the
    // lowered flag: `MarkNetworkError` redraws while the flag is still set, which with no server
    // state shows the loading state, and this second `Refresh` replaces it with the offline text.
    const ScopeGuard done([this, life = Life()] {
        if (!*life) return;
        _isFetchingServerState = false;
        if (IsVisible()) Refresh();
    });
    try {
        IFriendBackend& backend = FriendBackendProvider::Instance();
        if (!co_await backend.InitializeAsync()) co_return MarkNetworkError();
        const auto edges = co_await backend.ReadMyEdgesAsync(myUid);
        if (!IsAlive()) co_return;
        // A missing list means the read failed. An empty list is a valid answer and is stored like
        // any other.
        if (!edges) co_return MarkNetworkError();

        FriendLogic& friends = GameLogic::Friend();
        // Taken once, so that the lookups, the reads and the stored records share one season even
        // if it changes during a wait.
        const std::string seasonId = SocialWindows::CurrentSeasonId();
        std::vector<std::string> missing;
        std::vector<FriendEdgeSnapshot> snapshots;
        for (const FriendEdgeDto& edge : *edges) {
            if (edge.OtherUid.empty()) continue;
            snapshots.push_back({edge.OtherUid, edge.State, edge.CreatedAtUtc});
            // Each uid without a record is queued once, even if several edges name it. For edges
            // A, B, A with a record for B only, `snapshots` gets all three and `missing` gets just
            // A.
            if (!friends.TryGetDisplay(edge.OtherUid, seasonId) &&
                std::ranges::find(missing, edge.OtherUid) == missing.end()) {
                missing.push_back(edge.OtherUid);
            }
        }
        if (!missing.empty()) {
            std::vector<Task<std::optional<FriendDisplayDto>>> reads;
            for (const std::string& uid : missing) reads.push_back(backend.ReadFriendDisplayAsync(uid, seasonId));
            // The reads are awaited together, and `records[i]` belongs to `missing[i]`, so
            // `missing` must not change between building the reads and the loop below.
            const auto records = co_await WhenAll(std::move(reads));
            if (!IsAlive()) co_return;
            for (size_t i = 0; i < missing.size(); ++i) {
                // A record that could not be read is passed over. Its row shows the placeholder
                // name, and the next fetch asks again because the lookup still finds nothing.
                if (records[i])
                    friends.SetDisplaySnapshot(missing[i], seasonId, SocialWindows::ToDisplaySnapshot(*records[i]));
            }
        }
        // Cleared before the relations are stored, so that a redraw set off by `SetServerState`
        // finds the names in place and no error, and keeps the request row.
        _hasNetworkError = false;
        friends.SetServerState(std::move(snapshots));
    } catch (const std::exception& error) {
        Log::Warning("[FriendWindow] 친구 서버 상태 조회 실패: {}", error.what());
        if (IsAlive()) MarkNetworkError();
    }
}

// Chooses what is visible from four facts: signed in, a read running, server state held, and
// connection or read failure. It starts no read itself, so it can be called after any change. When
// signed out it leaves with the list group off and the cells untouched.
void FriendWindow::Refresh() {
    const bool isSignedIn = !SocialWindows::SignedInUid().empty();
    const FriendLogic& friends = GameLogic::Friend();
    SetActive(_signInGroup, !isSignedIn);
    SetActive(_listGroup, isSignedIn);
    RefreshCountLabel();
    SetActive(_loadingIndicator, false);
    if (!isSignedIn) return;
    // The loading state is only for a first read. Once `FriendLogic` holds server state, later
    // reads leave the known list on screen.
    if (_isFetchingServerState && !friends.HasServerState()) {
        SetActive(_loadingIndicator, true);
        ClearCells();
        SetActive(_emptyText, false);
        SetActive(_offlineText, false);
        SetActive(_requestRow, false);
        return;
    }
    if (IsReachable() && !_hasNetworkError) {
        // Must come before `RebuildList`, which turns the row off again when there are no rows to
        // show.
        SetActive(_requestRow, true);
        SetActive(_offlineText, false);
        return RebuildList();
    }
    // Offline or after a failed read, the last known list is still shown, but without the row for
    // new requests.
    SetActive(_requestRow, false);
    if (friends.HasServerState()) {
        SetActive(_offlineText, false);
        return RebuildList();
    }
    // Nothing is known about the friends here, so the offline text shows and the empty text stays
    // off, since it would claim that there are none. A failed read on a connected device ends here
    // too.
    SetActive(_offlineText, true);
    SetActive(_emptyText, false);
    ClearCells();
}

void FriendWindow::RefreshCountLabel() {
    if (_friendCountText) {
        // With 12 mutual friends this reads "12/50". The cap here is only displayed; a full list
        // is reported by the server's answer to an accept.
        _friendCountText->SetText(fmt::format("{}/{}", GameLogic::Friend().GetMutualCount(), FriendCap));
    }
}

void FriendWindow::RebuildList() {
    ClearCells();
    // The root for sent requests is not part of this test because it has a fallback below. Leaving
    // here keeps the headings hidden, as `ClearCells` left them.
    if (!_cellTemplate || !_receivedRowsRoot || !_friendRowsRoot) return;
    const std::string seasonId = SocialWindows::CurrentSeasonId();
    const std::vector<FriendEdgeSnapshot> rows = GameLogic::Friend().GetOrderedRows(seasonId);
    SetActive(_emptyText, rows.empty());
    if (rows.empty()) SetActive(_requestRow, false);
    // A layout without a root of its own for sent requests puts them among the received ones.
    const Handle<SceneObject> sentRowsRoot = _sentRowsRoot ? _sentRowsRoot : _receivedRowsRoot;
    for (const FriendEdgeSnapshot& edge : rows) {
        const bool isMutual = edge.State == FriendRelationState::Mutual;
        const bool isSent = edge.State == FriendRelationState::Requested;
        // Any state other than `Mutual` and `Requested` lands under the received root, so a new
        // state would show up there unless it gets its own branch.
        SpawnRow(edge, seasonId, isMutual ? _friendRowsRoot : isSent ? sentRowsRoot : _receivedRowsRoot);
    }
    // Headings follow the states of the edges, not the roots. With two received requests and one
    // friend, those two headings show and the one for sent requests stays hidden.
    const auto any = [&rows](FriendRelationState state) {
        return std::ranges::any_of(rows, [state](const FriendEdgeSnapshot& edge) { return edge.State == state; });
    };
    SetActive(_receivedTitle, any(FriendRelationState::Received));
    SetActive(_sentTitle, any(FriendRelationState::Requested));
    SetActive(_friendsTitle, any(FriendRelationState::Mutual));
    RefreshCountLabel();
}

void FriendWindow::SpawnRow(const FriendEdgeSnapshot& edge, const std::string& seasonId,
                            const Handle<SceneObject>& parent) {
    const auto cell = UITemplateInstantiator::Instantiate(_cellTemplate, parent);
    if (!cell) return;
    cell->OnInitialize();
    const FriendDisplaySnapshot* display = GameLogic::Friend().TryGetDisplay(edge.OtherUid, seasonId);
    const std::string nickname = ResolveNickname(display);
    cell->Object().SetName("Row" + nickname);
    // The callbacks capture copies of the edge, season and nickname, because they run on a later
    // click, when the vector that `RebuildList` walked is gone. `display` is not captured; the
    // visit looks it up again.
    cell->Setup(
        edge.State, display, [this, edge, seasonId] { HandleVisitClicked(edge, seasonId); },
        [this, edge, nickname] { HandleDismissClicked(edge, nickname); }, [this, edge] { AcceptAsync(edge).Forget(); });
    _spawnedCells.push_back(cell);
}

// The headings go with the rows, so that none stands over an empty section; `RebuildList` turns
// back on those it needs.
void FriendWindow::ClearCells() {
    for (const auto& title : {_receivedTitle, _sentTitle, _friendsTitle}) SetActive(title, false);
    DestroyObjects(_spawnedCells);
}

std::string FriendWindow::ResolveNickname(const FriendDisplaySnapshot* display) {
    return display && !display->Nickname.empty() ? display->Nickname : SocialWindows::MissingNicknamePlaceholder;
}

void FriendWindow::HandleVisitClicked(const FriendEdgeSnapshot& edge, const std::string& seasonId) {
    // Looked up at the moment of the click, with the season the row was built for. A row without a
    // record stays visible, but a visit from it does nothing.
    const FriendDisplaySnapshot* display = GameLogic::Friend().TryGetDisplay(edge.OtherUid, seasonId);
    if (!display) return;
    // The uid falls back to the edge's when the record has none, so the visit still names a
    // player.
    TownRankWindow::VisitAsync(
        {.Uid = display->Uid.empty() ? edge.OtherUid : display->Uid,
         .Nickname = display->Nickname,
         .NicknameTag = display->NicknameTag,
         .RepCat = {display->CatId, display->EquippedSkinIds, display->BodyShape, display->TailLength},
         .Score = display->Score,
         .FrameId = display->FrameId,
         .NicknameThemeId = display->NicknameThemeId})
        .Forget();
}

void FriendWindow::HandleDismissClicked(const FriendEdgeSnapshot& edge, const std::string& nickname) {
    // Ending a friendship asks first. Rejecting a received request or cancelling a sent one goes
    // ahead at once.
    if (edge.State == FriendRelationState::Mutual) return ConfirmRemoveFriendAsync(edge, nickname).Forget();
    DismissAsync(edge).Forget();
}

std::string FriendWindow::ComposeRemoveQuestion(std::string_view nickname) {
    // The nickname goes in twice: escaped as the text to insert, and plain for choosing the
    // particle. A Korean particle depends on the last sound of the word before it, as 을 follows a
    // consonant and 를 a vowel, so characters added by escaping must not count.
    return ReplaceLocalizeWithJosa(Localize("UI/Friend/RemoveConfirm"), "NICKNAME", Markup::Escape(nickname), nickname);
}

// The edge and nickname come by value because the coroutine goes on after the click handler has
// returned.
Task<> FriendWindow::ConfirmRemoveFriendAsync(FriendEdgeSnapshot edge, std::string nickname) {
    if (!UIManager::HasInstance()) co_return;
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(ComposeRemoveQuestion(nickname));
    if (!dialog) co_return;
    dialog->SetConfirmDestructive(true);
    // The removal hangs on this click alone; a dialog that did not open or is closed another way
    // leaves the friend in place.
    dialog->OnConfirmClicked.Subscribe(this, [this, edge] { RemoveFriendAfterConfirmAsync(edge).Forget(); });
}

Task<> FriendWindow::RemoveFriendAfterConfirmAsync(FriendEdgeSnapshot edge) {
    // The dialog closes before the action starts, because the action puts up the connection
    // blocker, and the dialog would then no longer be the top window. This window may go during
    // that wait, hence the test that follows.
    co_await ConfirmWindow::PopIfTopAsync();
    if (IsAlive()) co_await DismissAsync(std::move(edge));
}

Task<> FriendWindow::DismissAsync(FriendEdgeSnapshot edge) {
    return RunActionAsync(std::move(edge), false);
}

Task<> FriendWindow::AcceptAsync(FriendEdgeSnapshot edge) {
    return RunActionAsync(std::move(edge), true);
}

// The shared path of every row action: claim the action slot, call the backend under the blocker,
// then apply the result with the blocker down.
Task<> FriendWindow::RunActionAsync(FriendEdgeSnapshot edge, bool isAccept) {
    // Stands before the guard on purpose. A refused call that ran `EndAction` would lower the flag
    // and the blocker of the action already running.
    if (!BeginAction()) co_return;
    std::optional<FriendActionResult> result;
    {
        // The blocker goes even when the window has gone with the answer still on its way.
        const ScopeGuard done([this] { EndAction(); });
        IFriendBackend& backend = FriendBackendProvider::Instance();
        if (!co_await backend.InitializeAsync()) {
            if (IsAlive()) SocialWindows::ShowToast(Localize("UI/Friend/RequestFailed"));
            co_return;
        }
        // `isAccept` decides first, then the state: a dismissed `Mutual` edge is removed, and any
        // other is rejected or cancelled through one shared call.
        const FriendActionResultDto answer = isAccept ? co_await backend.AcceptFriendRequestAsync(edge.OtherUid)
                                             : edge.State == FriendRelationState::Mutual
                                                 ? co_await backend.RemoveFriendAsync(edge.OtherUid)
                                                 : co_await backend.RejectOrCancelFriendRequestAsync(edge.OtherUid);
        // The earlier exits leave the coroutine altogether, so `result` holds a value when it is
        // read after this block.
        result = answer.Result;
    }
    // A window that has gone drops the answer; its next showing reads the server again.
    if (IsAlive()) ApplyActionResult(edge, isAccept, *result);
}

void FriendWindow::ApplyActionResult(const FriendEdgeSnapshot& edge, bool isAccept, FriendActionResult result) {
    FriendLogic& friends = GameLogic::Friend();
    const DateTime now = ServerTimeProvider::UtcNow();
    switch (result) {
        case FriendActionResult::Ok:
            // Accepting sets the edge to `Mutual`, so its row moves to the friends; dismissing
            // passes `nullopt`, which stands for no relation, and the row goes.
            return friends.ApplyLocalEdgeChange(
                edge.OtherUid, isAccept ? std::optional(FriendRelationState::Mutual) : std::nullopt, now);
        case FriendActionResult::EdgeNotFound:
            // The edge may have changed by a call of ours whose answer was lost, as an accept that went through: the
            // row goes as the answer says, and the server's list tells what stands.
            friends.ApplyLocalEdgeChange(edge.OtherUid, std::nullopt, now);
            return FetchServerStateAsync().Forget();
        // Only an accept can sensibly report a full list, so a dismissal that gets this answer
        // shows the general failure text.
        case FriendActionResult::MyFriendsFull:
            return SocialWindows::ShowToast(Localize(isAccept ? "UI/Friend/MyFriendsFull" : "UI/Friend/RequestFailed"));
        case FriendActionResult::TargetFriendsFull:
            return SocialWindows::ShowToast(
                Localize(isAccept ? "UI/Friend/TargetFriendsFull" : "UI/Friend/RequestFailed"));
        default: return SocialWindows::ShowToast(Localize("UI/Friend/RequestFailed"));
    }
}

// Lets one action run at a time. A second tap is ignored silently, while being offline shows a
// toast. After true, the caller must call `EndAction`, or all later actions are refused.
bool FriendWindow::BeginAction() {
    if (_isProcessingAction) return false;
    if (!IsReachable()) {
        SocialWindows::ShowToast(Localize("UI/Friend/Offline"));
        return false;
    }
    _isProcessingAction = true;
    SocialWindows::SetConnectionBlockerActive(true);
    return true;
}

void FriendWindow::EndAction() {
    _isProcessingAction = false;
    SocialWindows::SetConnectionBlockerActive(false);
}

// The flag stays set until a read succeeds; a returning connection alone does not clear it.
// `FriendLogic` is left as it was, so a list read earlier stays on screen.
void FriendWindow::MarkNetworkError() {
    _hasNetworkError = true;
    if (IsAlive() && IsVisible()) Refresh();
}

void FriendWindow::HandleFriendStateChanged() {
    if (IsVisible()) Refresh();
}

// The new state is not looked at, because the fetch and `Refresh` ask for the current uid
// themselves. After a sign-out the fetch returns at once and `Refresh` shows the sign-in group.
void FriendWindow::HandleAuthStateChanged(AuthState) {
    if (!IsVisible()) return;
    FetchServerStateAsync().Forget();
    Refresh();
}

void FriendWindow::HandleRequestClicked() {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::FriendSearch, true, false).Forget();
}

void FriendWindow::HandleSignInClicked() {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::Login, true, false).Forget();
}

}  // namespace qm
