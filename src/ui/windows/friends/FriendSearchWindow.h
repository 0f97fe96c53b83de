#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/services/IFriendBackend.h"
#include "core/Enum.h"
#include "logic/social/FriendSearchQueryLogic.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class FriendLogic;
class Label;
class ProfileCell;
class TextField;

QM_ENUM(FriendSearchStep, Input, Candidates, Result);

/// Finds another player by uid, by a text that holds one such as an invitation, or by nickname with an optional
/// "#TAG", and sends them a friend request. What is typed reaches the server only as a uid or a nickname's key.
class FriendSearchWindow final : public UIWindow {
public:
    using Step = FriendSearchStep;
    static constexpr int MaxNicknameMatches = 5;

    Task<> SearchAsync();
    Task<> SendAsync();
    void HandleSearchAgainClicked();
    void TrySelectCandidate(const FriendDisplayDto& candidate, const std::string& seasonId);

    Step ActiveStep() const { return _activeStep; }
    const std::vector<Handle<ProfileCell>>& CandidateCells() const { return _candidateCells; }
    const std::optional<std::string>& ResultUid() const { return _resultUid; }
    bool IsBusy() const { return _isBusy; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void HandleInputChanged(const std::string&);
    void RefreshSearchInteractable();
    void ShowStep(Step step);
    void ShowError(std::string_view message);
    void ClearError();
    void ClearCandidateRows();
    Task<> SearchByUidAsync(std::string uid, std::string myUid);
    Task<> SearchByNicknameAsync(FriendSearchQuery query, std::string myUid);
    bool TryShowCachedRelationError(const FriendLogic& friends, std::string_view uid);
    void ShowCandidatesStep(const std::vector<FriendDisplayDto>& candidates, bool hasMoreThanMax,
                            const std::string& seasonId);
    void EnterResultStep(const FriendDisplayDto& record, const std::string& seasonId);
    /// A search or a send holds the window and covers the screen while it waits on the server.
    void BeginBusy();
    void EndBusy();

    Handle<SceneObject> _inputGroup;
    Handle<TextField> _searchInputField;
    Handle<Button> _searchButton;
    Handle<Label> _inputErrorText;
    Handle<Button> _inputCancelButton;
    Handle<Button> _cancelButtonExtra;
    Handle<SceneObject> _candidatesGroup;
    Handle<ProfileCell> _candidateCellTemplate;
    Handle<SceneObject> _candidateRowsRoot;
    Handle<SceneObject> _tooManyResultsText;
    Handle<Label> _candidatesErrorText;
    Handle<Button> _searchAgainButton;
    Handle<Button> _candidatesCancelButton;
    Handle<SceneObject> _resultGroup;
    Handle<ProfileCell> _resultProfileCell;
    Handle<Button> _sendButton;
    Handle<Label> _resultErrorText;
    Handle<Button> _resultCancelButton;

    std::vector<Handle<ProfileCell>> _candidateCells;
    bool _isBusy = false;
    std::optional<std::string> _resultUid;
    Step _activeStep = Step::Input;
};

}  // namespace qm
