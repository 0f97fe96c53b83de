/*
 * Shows one scored reason as a row and passes taps on to its owner through events. The row keeps
 * its reason text but does not open the tooltip by itself: a listener can call
 * ShowReasonTooltipAsync with the cell that the event hands over.
 */
#include "ui/cells/TownScoreItemCell.h"

#include <fmt/format.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(TownScoreItemCell);

void TownScoreItemCell::Bind(Fields& fields) {
    fields.Required("_iconImage", _iconImage);
    fields.Required("_labelText", _labelText);
    fields.Required("_scoreText", _scoreText);
    fields.Required("_button", _button);
    fields.Optional("_guideButton", _guideButton);
    fields.Optional("_guideButtonRoot", _guideButtonRoot);
}

void TownScoreItemCell::Awake() {
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(this); });
    if (_guideButton) _guideButton->OnClick.Subscribe(this, [this] { OnGuideClicked.Raise(this); });
}

// A score of 50 with a cap of 50 gives "+50" and the small coloured tag; 49, or a cap of 0, gives
// the plain number. The tag relies on the score label reading rich text.
std::string TownScoreItemCell::FormatScore(int score, int weeklyCap) {
    if (weeklyCap < 1 || score < weeklyCap) return fmt::format("+{}", score);
    return fmt::format("+{} <size=70%><color={}>{}</color></size>", score, CapReachedColor,
                       Localize("UI/TownScore/CapReachedTag"));
}

void TownScoreItemCell::Setup(SpriteRef icon, std::string label, int score, std::string reasonText, int weeklyCap) {
    // A reused row may still show the guide button of its former content, so an owner that wants
    // it must turn it on after Setup.
    SetGuideButtonVisible(false);
    _iconImage->SetSprite(std::move(icon));
    _labelText->SetText(std::move(label));
    _scoreText->SetText(FormatScore(score, weeklyCap));
    _reasonText = std::move(reasonText);
}

void TownScoreItemCell::SetGuideButtonVisible(bool isVisible) {
    if (_guideButtonRoot && _guideButtonRoot->IsActiveSelf() != isVisible) _guideButtonRoot->SetActive(isVisible);
}

Task<> TownScoreItemCell::ShowReasonTooltipAsync(Handle<TownScoreItemCell> cell) {
    if (!UIManager::HasInstance() || !cell || cell->ReasonText().empty()) co_return;
    // The reason and the position are copied before the await, because the row may be destroyed or
    // refilled while the bubble's window opens.
    std::string reason = cell->ReasonText();
    const Vec2 spot = cell->GetComponent<UIRect>()->ScreenBounds().Center();
    const auto bubble = co_await UIManager::Instance()->Push<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    if (bubble) bubble->SetContent(std::move(reason), spot);
}

}  // namespace qm
