/*
 * Takes a dialog from its appearance to its one answer: Awake ties the buttons and the back key to
 * Close, which removes the card and then completes the task behind Answer. AdCard builds on this
 * with a countdown that, once run out, makes Dismiss report an acceptance.
 */
#include "app/phone/PhoneCard.h"

#include <limits>

#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "framework/core/BackActionInputDriver.h"

namespace qm {

QM_COMPONENT(PhoneCard);
QM_COMPONENT(AdCard);

void PhoneCard::Bind(Fields& fields) {
    fields.Required("_panel", _panel);
    fields.Required("_acceptButton", _acceptButton);
    fields.Optional("_declineButton", _declineButton);
    fields.Optional("_closeButton", _closeButton);
}

void PhoneCard::Awake() {
    _acceptButton->OnClick.Subscribe(this, [this] { Close(CardAnswer::Accepted); });
    if (_declineButton) _declineButton->OnClick.Subscribe(this, [this] { Close(CardAnswer::Declined); });
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &PhoneCard::Dismiss);
    BackActionInputDriver::Instance();  // Nothing else starts listening to the back key.
    _backKey = BackActionManager::RegisterHandler(Handle<PhoneCard>(this));

    _panel->SetLocalScale(0.85f);
    // Unscaled, so the card still springs open while the game's time stands still.
    Tween::Scale(_panel, 1, 0.2f).SetEase(Easing::OutBack).SetUnscaled();
}

void PhoneCard::Close(CardAnswer answer) {
    _backKey.Run();
    Object().SetActive(false);
    Object().Destroy();
    // Set last, so code that resumes on the answer finds the card already hidden and given up for
    // destruction.
    _answer.SetResult(answer);
}

void PhoneCard::OnDestroy() {
    _answer.Cancel();
}

int PhoneCard::Priority() const {
    // The largest int, so no other handler can outrank the card.
    return std::numeric_limits<int>::max();
}

bool PhoneCard::TryHandleBackAction(BackActionSource) {
    // Without a close button nothing happens, yet the key still counts as handled, so it does not
    // act on what lies beneath the card.
    if (_closeButton) Dismiss();
    return true;
}

void AdCard::SetRewarded(bool isRewarded) {
    _rewardNote->SetActive(isRewarded);
}

void AdCard::Bind(Fields& fields) {
    PhoneCard::Bind(fields);
    fields.Required("_countdown", _countdown);
    fields.Required("_fill", _fill);
    fields.Required("_secondsText", _secondsText);
    fields.Required("_rewardNote", _rewardNote);
    fields.Required("_doneButton", _doneButton);
    fields.Value("_duration", _duration);
}

Routine AdCard::CountDown() {
    // With a duration of 3 and 1.2 seconds elapsed, the fill is 0.4 and the text is 2, from 1.8
    // rounded up. Unscaled time keeps it running while the game is paused.
    for (float elapsed = 0; elapsed < _duration; elapsed += Time::UnscaledDelta()) {
        _fill->SetFillAmount(elapsed / _duration);
        _secondsText->SetText(std::to_string(CeilToInt(_duration - elapsed)));
        co_await NextFrame();
    }
    // The card does not close by itself here; from now on Dismiss, whether by button or back key,
    // answers Accepted.
    _isWatched = true;
    _countdown->SetActive(false);
    _doneButton->SetActive(true);
}

}  // namespace qm
