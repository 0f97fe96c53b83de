#pragma once

#include <optional>
#include <string>

#include "core/Color.h"
#include "core/Event.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"
#include "logic/social/InviteLogic.h"

namespace qm {

class Button;
class GameItemCell;
class Image;
class Label;

/// One mission of the invitation screen: what it asks, what it gives, and a button that does the asking or claims.
class InviteMissionCell final : public Component {
public:
    Event<> OnActionClicked;

    /// Once only.
    void OnInitialize();
    void SetInfo(std::string_view missionName, const std::optional<GameItem>& rewardItem);
    void SetState(InviteMissionState state, std::string_view lockedActionLabel, std::string_view claimActionLabel);

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;
    Handle<Image> ActionBackground() const;

    Handle<Label> _nameText;
    Handle<GameItemCell> _rewardItemCell;
    Handle<Button> _actionButton;
    Handle<Label> _actionLabelText;
    Handle<SceneObject> _completeGroup;
    Handle<Image> _actionButtonBackground;
    Color _lockedActionColor = Colors::White;
    Color _claimableActionColor = Colors::White;
    bool _isInitialized = false;
};

}  // namespace qm
