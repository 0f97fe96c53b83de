/*
 * Polls the season pass state and keeps the entry button in step with it. Enabling refreshes at
 * once, and `Update` refreshes again when the unscaled clock reaches `_nextRefreshTime`. A refresh
 * settles visibility first, then the colour and icon, then the time left, and a hidden result
 * skips the later steps. A tap looks the season up afresh and opens the window that the season
 * names.
 */
#include "ui/windows/season/SeasonPassEntryCell.h"

#include "data/gamedata/rows/SeasonData.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/stack/UIManager.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/season/SeasonExpIcon.h"

namespace qm {

QM_COMPONENT(SeasonPassEntryCell);

namespace {

bool IsPassUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass);
}

const SeasonData* CurrentSeason() {
    return GameLogic::SeasonPass().GetCurrentSeason(ServerTimeProvider::UtcNow());
}

}  // namespace

void SeasonPassEntryCell::Bind(Fields& fields) {
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_expIconImage", _expIconImage);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    fields.Optional("_entryButton", _entryButton);
}

void SeasonPassEntryCell::OnInitialize() {
    if (_entryButton) _entryButton->OnClick.Subscribe(this, &SeasonPassEntryCell::OnEntryClicked);
}

void SeasonPassEntryCell::OnEnable() {
    _nextRefreshTime = 0;
    // Forgets the drawn season, so the refresh below redraws the colour and icon even for the same
    // one.
    _visualSeasonIndex = -1;
    Refresh();
}

void SeasonPassEntryCell::Update() {
    if (Time::UnscaledNow() < _nextRefreshTime) return;
    Refresh();
}

void SeasonPassEntryCell::OnDestroy() {
    if (_entryButton) _entryButton->OnClick.Unsubscribe(this);
}

void SeasonPassEntryCell::Refresh() {
    // Set before any early return, so hidden outcomes wait as well: a refresh at 12.4 puts the
    // next at 13.4.
    _nextRefreshTime = Time::UnscaledNow() + RefreshIntervalSeconds;
    const bool shown = IsPassUnlocked() && GameLogic::SeasonPass().HasActiveSeason();
    Object().SetActive(shown);
    if (!shown) return ResetVisuals();
    RefreshVisuals();
    RefreshRemainingTime();
}

void SeasonPassEntryCell::ResetVisuals() {
    _visualSeasonIndex = -1;
    if (_iconImage) _iconImage->SetEnabled(false);
    ShowSeasonExpIcon(_expIconImage, nullptr);
}

void SeasonPassEntryCell::RefreshVisuals() {
    const SeasonData* season = CurrentSeason();
    if (!season) return ResetVisuals();
    // Skips the icon load on the one-second refreshes while the season stays the same.
    if (season->Index == _visualSeasonIndex) return;
    if (_iconImage) {
        _iconImage->SetColor(season->CoreColor);
        _iconImage->SetEnabled(true);
    }
    ShowSeasonExpIcon(_expIconImage, season);
    _visualSeasonIndex = season->Index;
}

void SeasonPassEntryCell::RefreshRemainingTime() {
    if (!_remainingTimeText) return;
    const TimeSpan remaining = GameLogic::SeasonPass().GetRemainingTime(ServerTimeProvider::UtcNow());
    // Hides the whole entry, not just the label, rather than show a time of zero or less.
    if (remaining <= TimeSpan::Zero()) return Object().SetActive(false);
    _remainingTimeText->SetText(TimeFormatUtil::FormatRemainingTime(remaining));
}

void SeasonPassEntryCell::OnEntryClicked() {
    if (!IsPassUnlocked() || !UIManager::HasInstance()) return;
    const SeasonData* season = CurrentSeason();
    // A season without a window path opens nothing.
    if (!season || season->WindowPrefab.empty()) return;
    UIManager::Instance()->Push(WindowIds::SeasonPass, season->WindowPrefab).Forget();
}

}  // namespace qm
