#pragma once

#include "core/Enum.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "framework/core/BackActionManager.h"

namespace qm {

class Button;
class Image;
class Label;

/// `Dismissed` is the close button or the back key.
QM_ENUM(CardAnswer, Accepted, Declined, Dismissed);

/// A dialog that a phone would show over the game. It lies outside the window stack and goes with its answer.
class PhoneCard : public Component, public IBackActionHandler {
public:
    /// Is cancelled if the card is destroyed unanswered.
    Task<CardAnswer> Answer() const { return _answer.GetTask(); }

protected:
    void Bind(Fields& fields) override;
    void Awake() override;
    void Close(CardAnswer answer);
    virtual void Dismiss() { Close(CardAnswer::Dismissed); }

private:
    void OnDestroy() override;
    int Priority() const override;
    bool TryHandleBackAction(BackActionSource source) override;

    Handle<SceneObject> _panel;
    Handle<Button> _acceptButton;
    Handle<Button> _declineButton;
    /// Without it, the card insists on an answer.
    Handle<Button> _closeButton;
    TaskSource<CardAnswer> _answer;
    BackActionRegistration _backKey;
};

/// Stands in for a full-screen ad. It can be closed at any time, and is accepted once its countdown has run out.
class AdCard final : public PhoneCard {
public:
    void SetRewarded(bool isRewarded);

private:
    void Bind(Fields& fields) override;
    void Start() override { CountDown(); }
    void Dismiss() override { Close(_isWatched ? CardAnswer::Accepted : CardAnswer::Dismissed); }
    Routine CountDown();

    Handle<SceneObject> _countdown;
    Handle<Image> _fill;
    Handle<Label> _secondsText;
    Handle<SceneObject> _rewardNote;
    Handle<SceneObject> _doneButton;
    Seconds _duration = 3;
    bool _isWatched = false;
};

}  // namespace qm
