/*
 * Presents one owned cat's name, mood and thoughts, and turns taps into events or further windows.
 * Binding and showing may come in either order: a cat bound while the window is hidden is
 * presented by OnShow, one bound while it is visible by TryBindByCatInstanceId itself. Both go
 * through PlayHappinessEntry and then PresentThought, which need a bound cat. Later happiness
 * changes for that cat reach RefreshHappiness through the watch taken in OnShow. Hiding clears the
 * thought and its bubble but keeps the cat for the next show.
 */
#include "ui/windows/cats/CatFocusWindow.h"

#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Random.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/cats/flows/CatPlayPartner.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/cats/touch/CatThinkingGuideSystem.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/cells/HappinessViews.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/UserTextLabel.h"
#include "ui/windows/cats/CatPlayActionWindow.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"

namespace qm {

QM_COMPONENT(CatFocusWindow);

namespace {

constexpr Seconds UnlockRequiredMessageDuration = 3;
constexpr Color UnlockRequiredMessageColor{17 / 255.f, 19 / 255.f, 26 / 255.f, 1};
constexpr Seconds ThinkingFadeInDuration = 0.22f;
constexpr Seconds ThinkingVisibleDuration = 5;
constexpr Seconds ThinkingFadeOutDuration = 0.18f;
constexpr int MentVariantCount = 3;

bool CanShowAbandonButton() {
    return GameplayLogic::CatSpawn().HasMultipleOwnedCats(CurrentSave());
}

}  // namespace

void CatFocusWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_catNameText", _catNameText);
    fields.Required("_happinessIcon", _happinessIcon);
    fields.Required("_happinessGuideBadge", _happinessGuideBadge);
    fields.Required("_happinessMentText", _happinessMentText);
    fields.Required("_thinkingText", _thinkingText);
    fields.Required("_thinkingBubble", _thinkingBubble);
    fields.Required("_abandonButton", _abandonButton);
    fields.Required("_leftButton", _leftButton);
    fields.Required("_rightButton", _rightButton);
    fields.Required("_catPlayActionButton", _catPlayActionButton);
    fields.Required("_catPlayActionLockedObject", _catPlayActionLockedObject);
    fields.Required("_catPlayActionUnlockAvailableText", _catPlayActionUnlockAvailableText);
    fields.Optional("_catSkinButton", _catSkinButton);
    fields.Optional("_catSkinLockedObject", _catSkinLockedObject);
    fields.Optional("_catSkinUnlockAvailableText", _catSkinUnlockAvailableText);
}

void CatFocusWindow::OnInitialize() {
    // Asked again at the tap, since the button shows only what was true at the last
    // RefreshButtons.
    _abandonButton->OnClick.Subscribe(this, [this] {
        if (CanShowAbandonButton()) OnAbandonClicked.Raise();
    });
    _leftButton->OnClick.Subscribe(this, [this] { OnLeftClicked.Raise(); });
    _rightButton->OnClick.Subscribe(this, [this] { OnRightClicked.Raise(); });
    _catPlayActionButton->OnClick.Subscribe(this, &CatFocusWindow::OnCatPlayActionButtonClicked);
    if (_catSkinButton) _catSkinButton->OnClick.Subscribe(this, &CatFocusWindow::OnCatSkinButtonClicked);
    SetThinkingText({});
}

bool CatFocusWindow::TryBindByCatInstanceId(const std::string& catInstanceId, const std::string& catNameOverride) {
    const auto record = CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
    if (!record) return false;
    record->EnsureDefaults();
    _boundCatSaveData = record;
    SetThinkingText({});
    ShowName(catNameOverride);
    RefreshButtons();
    // Has to be set before PresentThought, which uses it up. While the window is hidden it waits
    // for OnShow.
    _pendingThinkingGuidePresentationOnShow = true;
    if (IsVisible()) {
        PlayHappinessEntry();
        PresentThought();
    }
    return true;
}

// The flag is taken before hunger is tried, so a hunger message also uses up the binding's one
// chance of another thought. Later shows of the same cat try hunger alone until the next bind.
void CatFocusWindow::PresentThought() {
    const bool isNewlyBound = std::exchange(_pendingThinkingGuidePresentationOnShow, false);
    const std::string& id = _boundCatSaveData->CatInstanceId;
    if (CatThinkingGuideSystem::TryPresentHungerMessage(id, *this)) return;
    if (isNewlyBound) CatThinkingGuideSystem::TryPresentOnCatFocus(id, *this);
}

void CatFocusWindow::OnShow() {
    // It listens with no cat too: the first one is bound only after the window has been shown.
    if (const auto happiness = SceneServices::TryGet<IHappinessQuery>())
        _happinessWatch =
            happiness->OnHappinessChanged.Watch(std::bind_front(&CatFocusWindow::OnHappinessChangedWhileFocused, this));
    if (!_boundCatSaveData) return;
    SetThinkingText({});
    ShowName({});
    PlayHappinessEntry();
    PresentThought();
    RefreshButtons();
    // Raised last, so that listeners find name, mood and buttons already in place.
    OnShown.Raise();
}

void CatFocusWindow::OnDestroy() {
    SetThinkingPopupHandle(-1);
}

void CatFocusWindow::OnHide() {
    _pendingThinkingGuidePresentationOnShow = false;
    _happinessWatch.Run();
    SetThinkingText({});
    SetThinkingPopupHandle(TownWorldUiSystem::NoHandle);
}

// An empty override means the cat's own name. OnShow and OnFocus both pass one, so a name given at
// binding lasts until either of them runs.
void CatFocusWindow::ShowName(const std::string& catNameOverride) {
    if (!_boundCatSaveData) return;
    UserTextLabel::SetText(_catNameText, catNameOverride.empty() ? GetCatName(*_boundCatSaveData) : catNameOverride);
}

void CatFocusWindow::PlayHappinessEntry() {
    const int value = _boundCatSaveData->HappinessValue;
    // Forgets the last mood, so that RefreshHappiness draws a line even when this cat is in the
    // same state as the one before it.
    _currentHappinessMentState.reset();
    RefreshHappiness(value);
    _happinessIcon->PlayEntryEmote();
    const HappinessStateData* row = HappinessLogic::TryGetStateData(HappinessLogic::GetState(value));
    if (IsUnlocked(FeatureType::Happiness) && row && !row->EntrySfxKey.empty()) PlaySfx(row->EntrySfxKey);
}

void CatFocusWindow::OnHappinessChangedWhileFocused(const HappinessChangeInfo& info) {
    if (_boundCatSaveData && _boundCatSaveData->CatInstanceId == info.CatInstanceId) RefreshHappiness(info.NewValue);
}

void CatFocusWindow::RefreshHappiness(int value) {
    _happinessIcon->Refresh(value);
    _happinessGuideBadge->Refresh(value);
    const bool hasMoods = IsUnlocked(FeatureType::Happiness);
    SetActive(_happinessMentText, hasMoods);
    const HappinessState state = HappinessLogic::GetState(value);
    // An unset state equals no mood, so the first call after a reset gets through. The lock is
    // tested first: nothing is recorded while moods are locked, and the first refresh after the
    // unlock still writes its line.
    if (!hasMoods || std::exchange(_currentHappinessMentState, state) == state) return;
    // Variants are numbered from 1: a draw of 0 asks for the key ending in /1, a draw of 2 for the
    // one ending in /3.
    const int variant = 1 + Random::Shared().Next(MentVariantCount);
    _happinessMentText->SetText(Localize(fmt::format("UI/CatFocus/HappinessMent/{}/{}", EnumName(state), variant)));
}

void CatFocusWindow::RefreshButtons() {
    SetActive(_abandonButton, CanShowAbandonButton());
    const auto freeCats = CatPlayPartner::CollectFreeCatInstanceIds(SceneServices::TryGet<ICatLifecycleQuery>());
    // Stepping to another cat takes at least two free ones: with 0 or 1 both arrows hide, with 2
    // they show.
    SetActive(_leftButton, freeCats.size() > 1);
    SetActive(_rightButton, freeCats.size() > 1);
    const bool isPlayLocked = !IsUnlocked(FeatureType::CatPlay);
    SetActive(_catPlayActionLockedObject, isPlayLocked);
    _catPlayActionUnlockAvailableText->SetText(
        isPlayLocked ? FeatureUnlockGuideText::GetUnlockGuideText(FeatureType::CatPlay) : "");
    RefreshCatSkinButtonState();
}

void CatFocusWindow::RefreshCatSkinButtonState() {
    if (!_catSkinButton) return;
    const bool isLocked = !IsUnlocked(FeatureType::CatSkin);
    SetActive(_catSkinLockedObject, isLocked);
    if (_catSkinUnlockAvailableText)
        _catSkinUnlockAvailableText->SetText(isLocked ? FeatureUnlockGuideText::GetUnlockGuideText(FeatureType::CatSkin)
                                                      : "");
}

void CatFocusWindow::OnCatSkinButtonClicked() {
    if (!IsUnlocked(FeatureType::CatSkin) || !_boundCatSaveData || _boundCatSaveData->CatInstanceId.empty()) return;
    OwnedCatContextWindow::OpenFirstUnlockedTabAsync(_boundCatSaveData->CatInstanceId).Forget();
}

void CatFocusWindow::OnCatPlayActionButtonClicked() {
    if (!IsUnlocked(FeatureType::CatPlay)) {
        SystemMessageWindow::ShowMessageAsync(FeatureUnlockGuideText::GetUnlockRequiredMessage(FeatureType::CatPlay),
                                              UnlockRequiredMessageColor, UnlockRequiredMessageDuration, true, {},
                                              *this)
            .Forget();
    } else if (_boundCatSaveData) {
        CatPlayActionWindow::OpenForCatAsync(_boundCatSaveData->CatInstanceId).Forget();
    }
    RefreshButtons();
}

// The old sequence is killed first; left running, it would go on fading the bubble and wipe the
// new text at its end. Emptiness is read before the message is moved into the label.
void CatFocusWindow::SetThinkingText(std::string message) {
    _thinkingSequence.Kill();
    _thinkingBubble->SetAlpha(message.empty() ? 0 : 1);
    UserTextLabel::SetText(_thinkingText, std::move(message));
}

void CatFocusWindow::PlayThinkingTextPresentation(std::string message) {
    SetThinkingText(std::move(message));
    // The message has been moved away by now, so the label is asked instead.
    if (_thinkingText->Text().empty()) return;
    _thinkingBubble->SetAlpha(0);
    // Takes 0.22 s in, 5 s held and 0.18 s out, 5.4 s together, in unscaled time so that a paused
    // or slowed game does not stretch it.
    _thinkingSequence = Tween::Sequence(this)
                            .Append(Tween::Fade(_thinkingBubble, 1, ThinkingFadeInDuration))
                            .AppendInterval(ThinkingVisibleDuration)
                            .Append(Tween::Fade(_thinkingBubble, 0, ThinkingFadeOutDuration).SetEase(Easing::InQuad))
                            .OnComplete([this] { _thinkingText->SetText({}); })
                            .SetUnscaled();
}

// Keeps one bubble at a time, a negative handle standing for none. Setting 7 and then 9 despawns
// 7; setting 9 again leaves it up; setting -1 despawns 9. If no TownWorldUiSystem is found, the
// old handle is just forgotten.
void CatFocusWindow::SetThinkingPopupHandle(int handle) {
    const int previous = std::exchange(_activeThinkingPopupHandle, handle);
    if (previous == handle || previous < 0) return;
    if (const auto worldUi = Scenes::FindComponent<TownWorldUiSystem>()) worldUi->Despawn(previous);
}

}  // namespace qm
