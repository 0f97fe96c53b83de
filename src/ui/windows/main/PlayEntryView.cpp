/*
 * Keeps the play button in step with the save's level and with whether a level can be entered now.
 * Update polls at an interval and calls Refresh, which fills in the level, reward, hard marks and
 * cat tag together. A tap runs the entry through CorePlayEntry, and the view refreshes once more
 * when that returns. The cat tag's resting place and last applied look are remembered between
 * refreshes.
 */
#include "ui/windows/main/PlayEntryView.h"

#include <algorithm>

#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/cats/UICatSpine.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/windows/puzzle/CorePlayEntry.h"

namespace qm {

QM_COMPONENT(PlayEntryView);

namespace {

// The floor for the interval set in the template: a value of 0 still polls every 0.1 seconds,
// while 0.5 is kept.
constexpr float MinimumRefreshIntervalSeconds = 0.1f;
/// It teaches the zoom, and is not announced as hard.
constexpr int FirstLargeBoardLevel = 5;

bool IsAnnouncedAsHard(int level) {
    const int difficulty = LevelDifficultyPolicy::ResolveDifficultyForLevel(level);
    return level != FirstLargeBoardLevel &&
           LevelDifficultyPolicy::ResolveDifficultyType(difficulty, level) == DifficultyType::Hard;
}

}  // namespace

void PlayEntryView::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    const int level = save ? save->Level() : 1;
    const bool isHard = IsAnnouncedAsHard(level);
    const bool offersCat = LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(level);
    // The reward follows the announced difficulty, not the policy's own: level 5 is shown with the
    // normal reward even if the policy rates it hard.
    const int reward = LevelDifficultyPolicy::ResolveLevelClearHeartReward(
        level, isHard ? DifficultyType::Hard : DifficultyType::Normal);

    _playButton->SetInteractable(CorePlayEntry::CanEnter());
    _playLevelText->SetText(FeatureUnlockGuideText::FormatLevelText(level));
    _playRewardText->SetText(fmt::format(R"(<sprite="spr_item_coin" index=0> +{})", reward));
    SetActive(_playHardText, isHard);
    SetActive(_playHardOutlineObject, isHard);
    SetActive(_playNewCatTagObject, offersCat);
    if (offersCat) RefreshNewCatTag();
    StandNewCatTag(isHard);
}

void PlayEntryView::StandNewCatTag(bool isHard) {
    const auto tag = _playNewCatTagObject->GetComponent<UIRect>();
    if (!tag) return;
    // The foot is read once, before the tag is first moved. Were it read on each refresh, the rise
    // would add up: with a foot at 40 and an outline of 12, the tag would go to 52, then 64.
    if (!_playNewCatTagFoot) _playNewCatTagFoot = tag->AnchoredPosition();
    const auto outline = isHard && _playHardOutlineObject ? _playHardOutlineObject->GetComponent<UIRect>() : nullptr;
    // An outline whose top does not reach above its anchor gives 0, so the tag is not pushed down
    // into the button.
    const float rise = outline ? std::max(0.f, outline->OffsetMax().y) : 0;
    tag->SetAnchoredPosition(*_playNewCatTagFoot + Vec2(0, rise));
}

void PlayEntryView::Bind(Fields& fields) {
    fields.Required("_playButton", _playButton);
    fields.Required("_playLevelText", _playLevelText);
    fields.Required("_playRewardText", _playRewardText);
    fields.Required("_playHardText", _playHardText);
    fields.Optional("_playHardOutlineObject", _playHardOutlineObject);
    fields.Required("_playNewCatTagObject", _playNewCatTagObject);
    fields.Required("_playNewCatTagCatSpine", _playNewCatTagCatSpine);
    fields.Required("_playNewCatTagNewTextObject", _playNewCatTagNewTextObject);
    fields.Value("_playButtonRefreshIntervalSeconds", _playButtonRefreshIntervalSeconds);
}

void PlayEntryView::Awake() {
    _playButton->OnClick.Subscribe(this, [this] { EnterLevelAsync().Forget(); });
}

void PlayEntryView::Update() {
    // While a board is still unloading it looks every frame, so that the first tap on coming back is not lost.
    const bool hasOpened = !_playButton->IsInteractable() && CorePlayEntry::CanEnter();
    // The early look needs a disabled button and an open entry. Refresh then enables the button,
    // so the next frame falls back to the interval.
    if (!hasOpened && Time::UnscaledNow() < _nextPlayButtonRefreshTime) return;
    _nextPlayButtonRefreshTime =
        Time::UnscaledNow() + std::max(_playButtonRefreshIntervalSeconds, MinimumRefreshIntervalSeconds);
    Refresh();
}

void PlayEntryView::RefreshNewCatTag() {
    const bool isReunion = GameLogic::CatBus().TryPeekRescueTarget(CurrentSave()) != nullptr;
    SetActive(_playNewCatTagNewTextObject, !isReunion);
    const auto appearance = isReunion ? CatBusCatAppearance::BusUniform : CatBusCatAppearance::Silhouette;
    // The graphic is applied only when the look changes, as this runs with each refresh of a level
    // that offers a cat.
    if (_appliedPlayNewCatTagAppearance == appearance) return;
    const CatSaveRecord cat(PlayNewCatTagCatId);
    // A failed attempt is not remembered, so the next refresh tries again.
    if (CatBusUiUtil::ApplyCatGraphic(_playNewCatTagCatSpine, &cat, appearance))
        _appliedPlayNewCatTagAppearance = appearance;
}

Task<> PlayEntryView::EnterLevelAsync() {
    co_await CorePlayEntry::TryEnterAsync([] {
        GameLogic::TutorialProgress().TryCompleteMainPlayButtonTutorial();
        GameLogic::TutorialProgress().TryCompleteLevel3EntryTutorial();
    });
    // The view may have been destroyed while the entry was awaited, so it is checked before its
    // members are used.
    if (IsAlive()) Refresh();
}

}  // namespace qm
