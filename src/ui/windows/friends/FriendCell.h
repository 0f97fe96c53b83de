#pragma once

#include <functional>

#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "logic/social/FriendLogic.h"

namespace qm {

class Button;
class Label;
class ProfileCell;

/// One row of the friend list: a received request to accept or refuse, a sent one to cancel or wait on, or a friend
/// with their score, level and last visit, who can be removed from the "more" bubble. Every row offers a visit.
class FriendCell final : public Component {
public:
    using Action = std::function<void()>;

    /// Once, after it is made.
    void OnInitialize();
    /// No display record leaves the row without a profile, score, level or last visit.
    void Setup(FriendRelationState state, const FriendDisplaySnapshot* display, Action onVisitClicked,
               Action onDismissClicked, Action onAcceptClicked);

    FriendRelationState State() const { return _state; }
    void HandleVisitClicked();
    void HandleDismissClicked();
    void HandleAcceptClicked();
    void HandleMoreClicked();

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void ApplyScore(const FriendDisplaySnapshot* display);
    void ApplyLevel(const FriendDisplaySnapshot* display);
    void ApplyLastAccess(const FriendDisplaySnapshot* display);
    void ApplyActionVisibility();
    Task<> ShowMoreBubbleAsync();

    Handle<ProfileCell> _profileCell;
    Handle<Label> _scoreText;
    Handle<SceneObject> _infoGroup;
    Handle<Label> _levelText;
    Handle<Label> _lastAccessText;
    Handle<Button> _visitButton;
    Handle<Button> _dismissButton;
    Handle<Button> _moreButton;
    Handle<Button> _acceptButton;
    Handle<SceneObject> _waitingSpinner;

    Action _onVisitClicked;
    Action _onDismissClicked;
    Action _onAcceptClicked;
    FriendRelationState _state = FriendRelationState::Received;
};

}  // namespace qm
