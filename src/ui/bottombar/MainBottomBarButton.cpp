/*
 * Works out afresh at each refresh whether one feature's button is hidden, locked or open, from
 * the current save and the unlock rules. Refresh shows that state, while a tap goes through
 * HandleClick, which either calls the subclass's OnUnlockedClicked or shows a message on what is
 * required. Subclasses supply the feature and may replace the texts.
 */
#include "ui/bottombar/MainBottomBarButton.h"

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/FeatureUnlockGuideText.h"

namespace qm {

bool MainBottomBarButton::ShouldShowExpandedButtons() {
    const PlayerSaveData* save = FindCurrentSave();
    // With no save the answer is no, so the buttons stay hidden. The threshold itself counts:
    // level 3 hides them, level 4 shows them.
    return save && save->Level() >= MainExpandedButtonsVisibleLevel;
}

bool MainBottomBarButton::IsFeatureUnlocked() const {
    return FindCurrentSave() && GameLogic::FeatureUnlock().IsFeatureUnlocked(Feature());
}

void MainBottomBarButton::Refresh() {
    const bool isShown = ShouldShowExpandedButtons();
    SetActive(_button, isShown);
    if (!isShown) {
        SetActive(_lockedObject, false);
        return SetAvailableText({});
    }
    const bool isUnlocked = IsFeatureUnlocked();
    // A locked button stays tappable, to say what unlocks it.
    _button->SetInteractable(true);
    SetActive(_lockedObject, !isUnlocked);
    // The hint label is optional. Without it the guide text goes to the available text at the end
    // of the method.
    if (!isUnlocked && _lockedHintText) {
        // What unlocks it stands in the caption's place, leaving the icon whole.
        std::string hint = GetUnlockGuideText();
        // Asks for emptiness before the next line moves the string away; SetAvailableText keeps
        // the same order.
        SetActive(_lockedHint, !hint.empty());
        _lockedHintText->SetText(std::move(hint));
        return SetAvailableText({});
    }
    SetAvailableText(isUnlocked ? GetUnlockedStatusText() : GetUnlockGuideText());
}

std::string MainBottomBarButton::GetUnlockGuideText() const {
    return FeatureUnlockGuideText::GetUnlockGuideText(Feature());
}

void MainBottomBarButton::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Optional("_lockedObject", _lockedObject);
    fields.Optional("_unlockAvailableText", _unlockAvailableText);
    fields.Optional("_unlockAvailableBadge", _unlockAvailableBadge);
    fields.Optional("_lockedHint", _lockedHint);
    fields.Optional("_lockedHintText", _lockedHintText);
}

void MainBottomBarButton::PushWindow(std::string windowId, bool hideCurrent) {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(std::move(windowId), true, hideCurrent).Forget();
}

void MainBottomBarButton::Awake() {
    _button->OnClick.Subscribe(this, &MainBottomBarButton::HandleClick);
}

void MainBottomBarButton::HandleClick() {
    // During the first-launch tutorial a tap does nothing, whether the feature is locked or open.
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return;
    // Asked again at the tap, because the feature may have unlocked since the last refresh.
    if (IsFeatureUnlocked()) return OnUnlockedClicked();
    ShowUnlockRequiredMessageAsync().Forget();
}

Task<> MainBottomBarButton::ShowUnlockRequiredMessageAsync() {
    std::string message = FeatureUnlockGuideText::GetUnlockRequiredMessage(Feature());
    if (message.empty()) co_return;
    co_await SystemMessageWindow::ShowMessageAsync(std::move(message), UnlockRequiredMessageColor,
                                                   UnlockRequiredMessageDurationSeconds, true, {}, *this);
    // The scene can change during the wait, so the handle is tested again before Refresh, which
    // uses it unchecked.
    if (_button) Refresh();
}

void MainBottomBarButton::SetAvailableText(std::string text) {
    SetActive(_unlockAvailableBadge, !text.empty());
    if (_unlockAvailableText) _unlockAvailableText->SetText(std::move(text));
}

}  // namespace qm
