#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Event.h"
#include "engine/tween/Tween.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/rules/care/HappinessLogic.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class HappinessGuideBadgeView;
class HappinessIconView;
class Label;
struct CatSaveRecord;

/// The heads-up display of the cat that the player has tapped: its name, mood and thought, and what can be done with
/// it. It knows nothing of the camera; the town binds it and listens.
class CatFocusWindow final : public UIWindow {
public:
    Event<> OnAbandonClicked;
    Event<> OnLeftClicked;
    Event<> OnRightClicked;
    /// Only with a cat bound.
    Event<> OnShown;

    /// False, keeping the cat that it has, for one that is not owned.
    bool TryBindByCatInstanceId(const std::string& catInstanceId, const std::string& catNameOverride = {});

    /// Shows a thought until the next one.
    void SetThinkingText(std::string message);
    /// Fades a thought in, and out again after a while.
    void PlayThinkingTextPresentation(std::string message);
    /// The bubble over the cat, which goes with the next one or with the window.
    void SetThinkingPopupHandle(int handle);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override { ShowName({}); }
    void OnHide() override;
    void OnDestroy() override;
    /// Its name card and buttons, which the names, signposts and bubbles of the town fade under.

    void ShowName(const std::string& catNameOverride);
    void PlayHappinessEntry();
    /// Hunger comes first, and whenever the window shows; any other thought only once for a binding.
    void PresentThought();
    void OnHappinessChangedWhileFocused(const HappinessChangeInfo& info);
    void RefreshHappiness(int value);
    void RefreshButtons();
    void OnCatPlayActionButtonClicked();
    void OnCatSkinButtonClicked();
    /// The costume button stays tappable while locked, and then only its padlock and level show.
    void RefreshCatSkinButtonState();

    Handle<Label> _catNameText;
    Handle<HappinessIconView> _happinessIcon;
    Handle<HappinessGuideBadgeView> _happinessGuideBadge;
    Handle<Label> _happinessMentText;
    Handle<Label> _thinkingText;
    /// Fades with the thought, so that no empty bubble is left.
    Handle<CanvasGroup> _thinkingBubble;
    Handle<Button> _abandonButton;
    Handle<Button> _leftButton;
    Handle<Button> _rightButton;
    Handle<Button> _catPlayActionButton;
    Handle<SceneObject> _catPlayActionLockedObject;
    Handle<Label> _catPlayActionUnlockAvailableText;
    Handle<Button> _catSkinButton;
    Handle<SceneObject> _catSkinLockedObject;
    Handle<Label> _catSkinUnlockAvailableText;

    std::shared_ptr<CatSaveRecord> _boundCatSaveData;
    Subscription _happinessWatch;
    std::optional<HappinessState> _currentHappinessMentState;
    Tween _thinkingSequence;
    bool _pendingThinkingGuidePresentationOnShow = false;
    int _activeThinkingPopupHandle = -1;
};

}  // namespace qm
