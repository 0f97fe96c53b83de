/*
 * Presents one selected cat in detail (mood, happiness, looks, figure, favourite mark and latest
 * happiness changes) with buttons to feed it or play with it. The selection comes from the base
 * class, which reports it through OnSelectedCatChanged; that call fills or blanks the card. While
 * the window is shown, a watch on the town's happiness events updates the list for the cat
 * concerned, and the card too if that cat is selected. Feeding and play run as coroutines with
 * their own copy of the cat id, each behind a flag that admits one run at a time.
 */
#include "ui/windows/ownedcat/TownHallWindow.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "core/text/Strings.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/text/LocalizeExtensions.h"
#include "town/cats/ITownCatCommands.h"
#include "town/rules/care/HappinessLogic.h"
#include "town/rules/cats/CatFavoriteLogic.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "ui/cats/UICatSpine.h"
#include "ui/cells/HappinessViews.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/cats/CatPlayActionWindow.h"
#include "ui/windows/ownedcat/HappinessTimelineCell.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"

namespace qm {

QM_COMPONENT(TownHallWindow);

namespace {

constexpr Seconds MessageDuration = 2;
constexpr int MoodLineVariantCount = 3;
constexpr const char* FigureIdle = "behavior@stand_loop";

void SetButtonInteractable(const Handle<Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

// Picks one of the wordings for the mood at random, so the same value can give a different line on
// each call. Variants are numbered from 1: a draw of 0 asks for the term ending in 1, a draw of 2
// for the one ending in 3.
std::string MoodLine(int happinessValue) {
    const auto state = static_cast<int>(HappinessLogic::GetState(happinessValue));
    // A state outside the enum's range gives an empty line instead of a lookup under a name that
    // does not exist. The check relies on VeryHappy being the last state.
    if (state < 0 || state > static_cast<int>(HappinessState::VeryHappy)) return {};
    const int variant = 1 + Random::Shared().Next(MoodLineVariantCount);
    return Localize(
        fmt::format("UI/CatFocus/HappinessMent/{}/{}", EnumName(static_cast<HappinessState>(state)), variant));
}

// Joins an inline sprite and a localized name, both derived from the enum name. The sprite uses it
// in lower case while the term keeps its case: a tail length named Long would pair
// spr_ui_icon_tail_length_long with UI/Cat/TailLength/Long. Renaming an enum value therefore
// changes which sprite and which term are looked up.
template <class E>
std::string FormatLook(std::string_view spritePrefix, std::string_view termFolder, E value) {
    const std::string name = EnumName(value);
    return fmt::format("<sprite=\"{}{}\" index=0> {}", spritePrefix, ToLower(name),
                       Localize(fmt::format("{}/{}", termFolder, name)));
}

/// What caused a change: the other cat, the meal, the toy or the object.
std::string ContextName(const HappinessTimelineEntry& entry, const PlayerSaveData* playerData) {
    const auto reason = static_cast<HappinessChangeReason>(entry.ReasonCode);
    // A social change identifies its cause by cat instance id, not by ContextId, so it has to be
    // handled before the ContextId check below.
    if (reason == HappinessChangeReason::PassiveSocial) {
        const auto other =
            playerData ? playerData->GetCatByInstanceId(entry.ContextInstanceId) : std::shared_ptr<CatSaveRecord>();
        // With no save, or when the other cat is not found in it, the name is empty and
        // FormatTimelineEntry falls back to the unnamed wording.
        return other ? OwnedCatListView::ResolveCatName(*other) : std::string();
    }
    // The remaining reasons name their cause by a positive id; zero or less means that there is
    // nothing to name.
    if (entry.ContextId <= 0) return {};
    switch (reason) {
        case HappinessChangeReason::Feeding: return Localization::Get(fmt::format("Feed/{}/Name", entry.ContextId));
        case HappinessChangeReason::Play:
            return Localization::Get(fmt::format("CatPlayAction/{}/Name", entry.ContextId));
        case HappinessChangeReason::Mount: return Localization::Get(fmt::format("TileObject/{}/Name", entry.ContextId));
        default: return {};
    }
}

}  // namespace

std::string TownHallWindow::FormatHappinessRate(std::optional<int> happinessValue) {
    // A value of 120 reads as 100% and 64 as 64%. The cap touches the text only: RefreshHappiness
    // hands the uncapped value to the icon and the badge.
    return happinessValue ? fmt::format("{}%", std::min(*happinessValue, 100)) : std::string();
}

std::string TownHallWindow::FormatBodyShape(CatBodyShape bodyShape) {
    return FormatLook("spr_ui_icon_body_shape_", "UI/Cat/BodyShape", bodyShape);
}

std::string TownHallWindow::FormatTailLength(CatTailLength tailLength) {
    return FormatLook("spr_ui_icon_tail_length_", "UI/Cat/TailLength", tailLength);
}

std::string TownHallWindow::FormatTimelineEntry(const HappinessTimelineEntry& entry, const PlayerSaveData* playerData) {
    const auto reason = static_cast<HappinessChangeReason>(entry.ReasonCode);
    const std::string contextName = ContextName(entry, playerData);
    // Only PassiveSocial has two wordings, chosen by whether the other cat's name was resolved.
    // Each other reason uses the one term built from its enum name, with or without a name to put
    // in.
    const std::string term = reason == HappinessChangeReason::PassiveSocial && !contextName.empty()
                                 ? std::string("UI/TownHall/Timeline/PassiveSocialNamed")
                                 : fmt::format("UI/TownHall/Timeline/{}", EnumName(reason));
    // Without a name the placeholder goes, rather than show itself as it is spelt.
    return Trim(ReplaceLocalizeWithJosa(Localization::Get(term), "NAME", contextName));
}

void TownHallWindow::Bind(Fields& fields) {
    OwnedCatContextWindow::Bind(fields);
    // All the bindings of this class are optional, so a template may leave parts out. Later code
    // must keep testing a handle before calling through it, or pass it to a helper that accepts an
    // unbound one.
    fields.Optional("_happinessIcon", _happinessIcon);
    fields.Optional("_happinessGuideBadge", _happinessGuideBadge);
    fields.Optional("_happinessMentText", _happinessMentText);
    fields.Optional("_happinessRateText", _happinessRateText);
    fields.Optional("_bodyShapeText", _bodyShapeText);
    fields.Optional("_tailLengthText", _tailLengthText);
    fields.Optional("_catFigure", _catFigure);
    fields.Optional("_favoriteButton", _favoriteButton);
    fields.Optional("_favoriteOnObject", _favoriteOnObject);
    fields.Optional("_favoriteOffObject", _favoriteOffObject);
    fields.Optional("_feedButton", _feedButton);
    fields.Optional("_feedLockedObject", _feedLockedObject);
    fields.Optional("_playButton", _playButton);
    fields.Optional("_happinessShortcut1Button", _happinessShortcut1Button);
    fields.Optional("_happinessShortcut2Button", _happinessShortcut2Button);
    fields.Optional("_happinessTimelineCellPrefab", _happinessTimelineCellPrefab);
    fields.Optional("_happinessTimelineRoot", _happinessTimelineRoot);
    fields.Optional("_timelineEmptyText", _timelineEmptyText);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_townHallGuideButton", _townHallGuideButton);
}

void TownHallWindow::OnContextInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_feedButton) _feedButton->OnClick.Subscribe(this, &TownHallWindow::HandleFeedClicked);
    if (_playButton) {
        // The selection and the unlock are checked at the moment of the tap. A locked play button
        // does nothing, whereas a locked feed button answers with a toast.
        _playButton->OnClick.Subscribe(this, [this] {
            if (!SelectedCatInstanceId().empty() && IsUnlocked(FeatureType::CatPlay))
                PlayAsync(SelectedCatInstanceId()).Forget();
        });
    }
    for (const auto& shortcut : {_happinessShortcut1Button, _happinessShortcut2Button}) {
        if (shortcut) {
            shortcut->OnClick.Subscribe(
                this, [this] { ShowToast(Localize("UI/TownHall/HappinessShortcut/ComingSoon"), *this); });
        }
    }
    // The guide opener is static and subscribed without an owner, so OnDestroy has to remove it by
    // the same function; unsubscribing by this would not match it.
    if (_townHallGuideButton) _townHallGuideButton->OnClick.Subscribe(&TownHallWindow::OpenGuide);
    if (_favoriteButton) _favoriteButton->OnClick.Subscribe(this, &TownHallWindow::HandleFavoriteClicked);
}

void TownHallWindow::OnDestroy() {
    OwnedCatContextWindow::OnDestroy();
    // The watch ends before the cells are destroyed, so a later happiness event cannot rebuild the
    // timeline of a window that is going away.
    _happinessWatch.Run();
    ClearTimeline();
    for (const auto& button : {_closeButton, _feedButton, _playButton, _happinessShortcut1Button,
                               _happinessShortcut2Button, _favoriteButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    if (_townHallGuideButton) _townHallGuideButton->OnClick.Unsubscribe(&TownHallWindow::OpenGuide);
}

void TownHallWindow::OnContextShow() {
    // The first selection has already been shown; from here on the town tells of every change.
    _happinessWatch.Run();
    // The previous watch was ended just above, so showing the window again does not handle each
    // change twice. Without the happiness service no watch is taken, and the card changes only
    // with the selection or the favourite button.
    if (const auto happiness = SceneServices::TryGet<IHappinessQuery>()) {
        _happinessWatch =
            happiness->OnHappinessChanged.Watch(std::bind_front(&TownHallWindow::HandleHappinessChanged, this));
    }
    // The lock mark is set once per show, while HandleFeedClicked asks for the unlock again on
    // every tap.
    SetActive(_feedLockedObject, !IsUnlocked(FeatureType::Feeding));
    TryOpenFirstEntryGuide();
}

void TownHallWindow::OnContextHide() {
    _happinessWatch.Run();
    ClearTimeline();
}

// The shown-once key is consumed last. A visit with no UI manager, with the town hall still locked
// or during the first-launch tutorial returns earlier and leaves the automatic guide for a later
// visit.
void TownHallWindow::TryOpenFirstEntryGuide() {
    if (!UIManager::HasInstance() || !IsUnlocked(FeatureType::TownHall)) return;
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return;
    if (FirstEntryGuide::TryConsume(GuideShownKey)) OpenGuide();
}

void TownHallWindow::OpenGuide() {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::Guide, GuideTemplate).Forget();
}

void TownHallWindow::OnSelectedCatChanged(const std::shared_ptr<CatSaveRecord>& cat) {
    if (cat) {
        ShowCat(*cat);
    } else {
        ShowNoCat();
    }
}

void TownHallWindow::ShowCat(const CatSaveRecord& cat) {
    SetCatName(ResolveCatName(cat));
    RefreshHappiness(cat.HappinessValue);
    SetText(_bodyShapeText, FormatBodyShape(cat.BodyShape));
    SetText(_tailLengthText, FormatTailLength(cat.TailLength));
    RebuildTimeline();
    // The idle loop starts only after the skin was applied, and a cat without a positive CatId is
    // not tried at all.
    if (_catFigure && cat.CatId > 0 &&
        _catFigure->ApplySkin(cat.CatId, CatSkinLogic::GetAllEquippedSkinIds(cat), cat.BodyShape, cat.TailLength)) {
        _catFigure->PlayAnimation(OwnedCatCell::BehaviorTrack, FigureIdle, true);
    }
    SetButtonInteractable(_feedButton, true);
    SetButtonInteractable(_playButton, true);
    RefreshFavorite(cat.IsFavorite, true);
}

// Blanks the texts and disables the three actions that need a cat. The empty-timeline text is set
// directly here, because RebuildTimeline would query the service for a selection that does not
// exist.
void TownHallWindow::ShowNoCat() {
    SetCatName({});
    SetText(_happinessMentText, {});
    SetText(_happinessRateText, {});
    SetText(_bodyShapeText, {});
    SetText(_tailLengthText, {});
    ClearTimeline();
    SetText(_timelineEmptyText, Localize("UI/TownHall/Timeline/Empty"));
    SetActive(_timelineEmptyText, true);
    SetButtonInteractable(_feedButton, false);
    SetButtonInteractable(_playButton, false);
    RefreshFavorite(false, false);
    if (_happinessGuideBadge) _happinessGuideBadge->Clear();
}

// Runs both on a new selection and on each live change of the selected cat. The mood line is drawn
// anew every time, so it may change even when the mood itself stays the same.
void TownHallWindow::RefreshHappiness(int happinessValue) {
    if (_happinessIcon) _happinessIcon->Refresh(happinessValue);
    if (_happinessGuideBadge) _happinessGuideBadge->Refresh(happinessValue);
    // Until happiness opens only the icon and the badge hide themselves: the figure and the mood line always show.
    SetText(_happinessMentText, MoodLine(happinessValue));
    SetText(_happinessRateText, FormatHappinessRate(happinessValue));
}

// Takes the two facts separately because having no cat is not the same as a cat that is no
// favourite. Both show the off heart, but with hasCat false it cannot be pressed.
void TownHallWindow::RefreshFavorite(bool isFavorite, bool hasCat) {
    SetButtonInteractable(_favoriteButton, hasCat);
    SetActive(_favoriteOnObject, isFavorite);
    SetActive(_favoriteOffObject, !isFavorite);
}

void TownHallWindow::ClearTimeline() {
    DestroyObjects(_spawnedTimelineCells);
}

// Replaces all timeline cells with fresh ones for the selected cat. A missing service is treated
// like a cat with no entries.
void TownHallWindow::RebuildTimeline() {
    const auto happiness = SceneServices::TryGet<IHappinessQuery>();
    const std::string& catInstanceId = SelectedCatInstanceId();
    // The span does not own its entries, so it is used up within this call and never stored.
    const std::span<const HappinessTimelineEntry> entries =
        happiness ? happiness->GetHappinessTimeline(catInstanceId) : std::span<const HappinessTimelineEntry>();
    ClearTimeline();
    SetText(_timelineEmptyText, Localize("UI/TownHall/Timeline/Empty"));
    SetActive(_timelineEmptyText, entries.empty());
    // The empty text is settled before this return, so it stays right even in a template without
    // the cell prefab or its root.
    if (!_happinessTimelineCellPrefab || !_happinessTimelineRoot) return;

    const PlayerSaveData* playerData = TryGetPlayerData();
    const int shown = std::min(static_cast<int>(entries.size()), VisibleTimelineEntries);
    for (int i = 0; i < shown; ++i) {
        // Reads from the end of the span backwards: with 5 entries and 3 visible, the cells show
        // indices 4, 3 and 2 in that order. With only 2 entries, shown is 2 and the index stops at
        // 0.
        const HappinessTimelineEntry& entry = entries[entries.size() - 1 - i];
        const auto cell = UITemplateInstantiator::Instantiate(_happinessTimelineCellPrefab, _happinessTimelineRoot);
        cell->Setup(FormatTimelineEntry(entry, playerData), entry.Delta);
        _spawnedTimelineCells.push_back(cell);
    }
}

// The list is told about every cat that changes, selected or not, but the card is redrawn only for
// its own cat.
void TownHallWindow::HandleHappinessChanged(const HappinessChangeInfo& info) {
    if (CatListView()) CatListView()->UpdateHappiness(info.CatInstanceId, info.NewValue);
    if (info.CatInstanceId != SelectedCatInstanceId()) return;
    RefreshHappiness(info.NewValue);
    // The timeline is read again in full, since the change that raised this event may have added
    // an entry.
    RebuildTimeline();
}

void TownHallWindow::HandleFavoriteClicked() {
    PlayerSaveData* playerData = TryGetPlayerData();
    if (!playerData || SelectedCatInstanceId().empty()) return;
    const std::optional<bool> isFavorite = CatFavoriteLogic::TryToggleFavorite(*playerData, SelectedCatInstanceId());
    // No value means that nothing was toggled, so the heart and the list keep what they show.
    // Otherwise the heart is drawn from the returned state and not from a guess made before the
    // toggle.
    if (!isFavorite) return;
    RefreshFavorite(*isFavorite, true);
    if (CatListView()) CatListView()->RefreshFavorite(SelectedCatInstanceId());
}

void TownHallWindow::HandleFeedClicked() {
    if (SelectedCatInstanceId().empty()) return;
    // Checked before any window closes, so a refused tap leaves the player here with the toast.
    if (!IsUnlocked(FeatureType::Feeding)) return ShowToast(Localize("UI/TownHall/Feed/UnlockRequired"), *this);
    FeedAsync(SelectedCatInstanceId()).Forget();
}

Task<> TownHallWindow::FeedAsync(std::string catInstanceId) {
    // The windows close under this flow, so a second tap must not start another.
    if (std::exchange(_isFeeding, true)) co_return;
    // Resets the flag on every way out, including the early returns. The guard holds a Handle and
    // tests it, because the window may be destroyed while the flow is waiting.
    const ScopeGuard done([self = Handle(this)] {
        if (self) self->_isFeeding = false;
    });
    // From here on the flow uses only its own id copy, the scene services and a static toast,
    // because this window may no longer exist.
    if (!co_await PopToMainWindowAsync()) co_return;
    const auto town = SceneServices::TryGet<ITownCatCommands>();
    if (!town) {
        Log::Warning("[TownHallWindow] ITownCatCommands not found; cannot feed cat.");
        co_return;
    }
    // This toast is tied to no object, unlike the ones shown while the window is open: the window
    // has already been popped. Other results end without a message.
    if (town->FeedCatAtStation(catInstanceId) == FeedShortcutResult::MountedWithoutFeed)
        ShowToast(Localize("UI/TownHall/Feed/NoFood"));
}

Task<> TownHallWindow::PlayAsync(std::string catInstanceId) {
    // Turns away further taps until the awaited opening has ended; the guard below then clears the
    // flag in the same way as in FeedAsync.
    if (std::exchange(_isOpeningPlay, true)) co_return;
    const ScopeGuard done([self = Handle(this)] {
        if (self) self->_isOpeningPlay = false;
    });
    co_await CatPlayActionWindow::OpenForCatAsync(std::move(catInstanceId));
}

void TownHallWindow::ShowToast(std::string message, ObjectRef about) {
    SystemMessageWindow::ShowMessageAsync(std::move(message), MessageColor, MessageDuration, true, {}, about).Forget();
}

}  // namespace qm
