#pragma once

#include <string>
#include <vector>

#include "backend/services/IFriendBackend.h"
#include "logic/account/AuthSession.h"
#include "logic/social/FriendLogic.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class FriendCell;
class Label;

/// The signed-in player's friends: the requests they received and sent, then their friends by this week's score. Each
/// showing reads the relations from the server, and each action mirrors its outcome into `FriendLogic` at once, which
/// redraws the list; the next read replaces those local changes with the server's.
class FriendWindow final : public UIWindow {
public:
    static constexpr int FriendCap = 50;
    static constexpr double ReachabilityCheckIntervalSeconds = 1;

    /// A read that is already running is not started again.
    Task<> FetchServerStateAsync();
    void Refresh();
    /// Every row again, from `FriendLogic`.
    void RebuildList();

    void HandleVisitClicked(const FriendEdgeSnapshot& edge, const std::string& seasonId);
    void HandleDismissClicked(const FriendEdgeSnapshot& edge, const std::string& nickname);
    Task<> ConfirmRemoveFriendAsync(FriendEdgeSnapshot edge, std::string nickname);
    Task<> RemoveFriendAfterConfirmAsync(FriendEdgeSnapshot edge);
    Task<> DismissAsync(FriendEdgeSnapshot edge);
    Task<> AcceptAsync(FriendEdgeSnapshot edge);

    /// The remove question for a nickname: it shows literally, and the Korean particle follows it.
    static std::string ComposeRemoveQuestion(std::string_view nickname);
    static std::string ResolveNickname(const FriendDisplaySnapshot* display);

    const std::vector<Handle<FriendCell>>& SpawnedCells() const { return _spawnedCells; }
    bool IsFetchingServerState() const { return _isFetchingServerState; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void Update() override;

    void SpawnRow(const FriendEdgeSnapshot& edge, const std::string& seasonId, const Handle<SceneObject>& parent);
    void ClearCells();
    void RefreshCountLabel();
    void HandleRequestClicked();
    void HandleSignInClicked();
    void HandleFriendStateChanged();
    void HandleAuthStateChanged(AuthState state);
    void MarkNetworkError();
    bool BeginAction();
    void EndAction();
    Task<> RunActionAsync(FriendEdgeSnapshot edge, bool isAccept);
    void ApplyActionResult(const FriendEdgeSnapshot& edge, bool isAccept, FriendActionResult result);

    Handle<Button> _closeButton;
    Handle<Label> _friendCountText;
    Handle<SceneObject> _listGroup;
    Handle<SceneObject> _receivedRowsRoot;
    /// The headings of requests received and sent, each shown only over its rows.
    Handle<SceneObject> _receivedTitle;
    Handle<SceneObject> _sentRowsRoot;
    Handle<SceneObject> _sentTitle;
    Handle<SceneObject> _friendRowsRoot;
    /// The friends' heading, shown only over friends.
    Handle<SceneObject> _friendsTitle;
    Handle<FriendCell> _cellTemplate;
    Handle<SceneObject> _requestRow;
    Handle<Button> _requestButton;
    Handle<Button> _requestButtonExtra;
    Handle<Label> _offlineText;
    Handle<Label> _emptyText;
    Handle<SceneObject> _loadingIndicator;
    Handle<SceneObject> _signInGroup;
    Handle<Button> _signInButton;

    std::vector<Handle<FriendCell>> _spawnedCells;
    bool _isFetchingServerState = false;
    bool _isProcessingAction = false;
    bool _hasNetworkError = false;
    bool _isLastKnownReachable = false;
    double _nextReachabilityCheckTime = 0;
};

}  // namespace qm
