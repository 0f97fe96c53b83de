#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "town/rules/cats/CatPlayActionLogic.h"

namespace qm {

class Button;
class Image;
class Label;
class RedDotContainer;

/// One toy in the list of games, with what it takes to play just now.
class CatPlayActionEntryCell final : public Component {
public:
    /// Both with the action's id.
    Event<int> OnPlayClicked;
    Event<int> OnAdClicked;

    void Setup(const CatPlayActionData& action);
    int ActionId() const { return _actionId; }
    CatPlayActionEntryState EntryState() const { return _entryState; }
    const Handle<Label>& NameText() const { return _nameText; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Label> _nameText;
    Handle<Label> _remainingPlayCountText;
    Handle<Label> _unlockGuideText;
    Handle<Image> _iconImage;
    Handle<Button> _playButton;
    Handle<Button> _adButton;
    Handle<SceneObject> _exhaustedStateObject;
    Handle<SceneObject> _lockedObject;
    Handle<RedDotContainer> _redDotContainer;

    int _actionId = 0;
    CatPlayActionEntryState _entryState = CatPlayActionEntryState::Locked;
};

}  // namespace qm
