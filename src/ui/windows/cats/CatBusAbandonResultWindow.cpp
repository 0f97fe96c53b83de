/*
 * Asks whether to abandon one cat, then shows the outcome in the same window. Setup enters the
 * Question phase, the abandon button moves to Requested and raises the request, and
 * ShowResultPhrase enters Result and plays the animation. The removal itself is left to whoever
 * hears the request.
 */
#include "ui/windows/cats/CatBusAbandonResultWindow.h"

#include <algorithm>
#include <array>

#include "core/Random.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(CatBusAbandonResultWindow);

namespace {

constexpr std::array PhraseTerms{"UI/CatBus/AbandonResult/1", "UI/CatBus/AbandonResult/2", "UI/CatBus/AbandonResult/3"};
// Lower bound for both tweens: a duration field of 0 becomes 0.01 s, so neither gets a zero or
// negative length.
constexpr float LeastStepSeconds = 0.01f;

}  // namespace

void CatBusAbandonResultWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_titleText", _titleText);
    fields.Required("_catGraphicView", _catGraphicView);
    fields.Required("_phraseText", _phraseText);
    fields.Required("_abandonButton", _abandonButton);
    fields.Required("_cancelButton", _cancelButton);
    fields.Required("_confirmButton", _confirmButton);
    fields.Value("_catConfirmAnchoredY", _catConfirmAnchoredY);
    fields.Value("_catRaiseDuration", _catRaiseDuration);
    fields.Value("_phraseFadeDuration", _phraseFadeDuration);
}

void CatBusAbandonResultWindow::OnInitialize() {
    // Must be read before Setup first lowers the cat, since ShowResultPhrase raises it back to
    // this height.
    _catResultAnchoredPosition = _catGraphicView->GetComponent<UIRect>()->AnchoredPosition();
    _abandonButton->OnClick.Subscribe(this, [this] {
        // The phase changes before the event is raised. The buttons are then dead to a second
        // click, and a listener that answers at once with ShowResultPhrase does not have its
        // Result phase overwritten.
        SetPhase(Phase::Requested);
        OnAbandonRequested.Raise();
    });
    for (const auto& button : {_cancelButton, _confirmButton}) {
        button->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    }
}

void CatBusAbandonResultWindow::Setup(std::shared_ptr<CatSaveRecord> target) {
    _target = std::move(target);
    // Stops a result animation still running from an earlier use, which would go on moving the
    // cat.
    _resultSequence.Kill();
    CatBusUiUtil::ApplyCatGraphic(_catGraphicView, _target.get(), CatBusCatAppearance::BusUniform,
                                  CatBusUiUtil::BehaviorStruggleAnimation);
    _catGraphicView->GetComponent<UIRect>()->SetAnchoredPosition({_catResultAnchoredPosition.x, _catConfirmAnchoredY});
    const std::string name = CatBusUiUtil::ResolveCatName(_target.get());
    UserTextLabel::SetText(_titleText, Localize("UI/CatBus/AbandonConfirm", {{"NAME", name}}));
    SetPhase(Phase::Question);
}

void CatBusAbandonResultWindow::ShowResultPhrase(const CatSaveRecord* removedCat) {
    // Without a removed record the name comes from the cat given to Setup.
    const std::string name = CatBusUiUtil::ResolveCatName(removedCat ? removedCat : _target.get());
    _titleText->SetText(Localize("UI/CatBus/AbandonResult/Title"));
    UserTextLabel::SetText(_phraseText, Localize(Random::Shared().Pick(PhraseTerms), {{"NAME", name}}));
    // Starts invisible, as the fade to 1 comes only after the cat has risen.
    _phraseText->SetAlpha(0);
    SetPhase(Phase::Result);

    _resultSequence.Kill();
    const Tween rise = Tween::AnchoredMoveY(_catGraphicView, _catResultAnchoredPosition.y,
                                            std::max(_catRaiseDuration, LeastStepSeconds));
    _resultSequence = Tween::Sequence(this)
                          .Append(rise.SetEase(Easing::OutCubic))
                          .Append(Tween::Fade(_phraseText, 1, std::max(_phraseFadeDuration, LeastStepSeconds)))
                          .SetUnscaled();
}

// In Requested both question buttons stay visible but dead, cancel included. Result swaps them for
// the confirm button and the phrase.
void CatBusAbandonResultWindow::SetPhase(Phase phase) {
    for (const auto& button : {_abandonButton, _cancelButton}) {
        SetActive(button, phase != Phase::Result);
        button->SetInteractable(phase == Phase::Question);
    }
    SetActive(_confirmButton, phase == Phase::Result);
    SetActive(_phraseText, phase == Phase::Result);
}

}  // namespace qm
