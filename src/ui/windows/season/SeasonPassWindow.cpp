/*
 * Shows the running season's pass: its names, the time left, a track of level cells, the
 * experience bar and the bonus bank. OnShow syncs the season, subscribes to the pass events and
 * draws everything through RefreshAll; after that the events redraw only the cells and what
 * depends on progress, and Update renews the time left about once a second. The save record and
 * the level are read from the pass logic and handed down to the drawing methods. Whatever depends
 * on the position of the cells is done once more at the end of the frame, when the layout has
 * settled.
 */
#include "ui/windows/season/SeasonPassWindow.h"

#include <algorithm>
#include <cmath>

#include "core/text/Format.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/savedata/offers/PassSaveDomain.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/season/SeasonExpIcon.h"
#include "ui/windows/season/SeasonPassLocalization.h"
#include "ui/windows/season/SeasonPassTrackCell.h"

namespace qm {

QM_COMPONENT(SeasonPassWindow);

namespace {

constexpr std::string_view GuideShownKey = "HasShownSeasonPassGuide";

const SeasonData* CurrentSeason() {
    // Looked up afresh on each call, so the answer can turn null while the window is open; callers
    // check for it.
    return GameLogic::SeasonPass().GetCurrentSeason(ServerTimeProvider::UtcNow());
}

void SetAllActive(const std::vector<Handle<SceneObject>>& objects, bool active) {
    for (const auto& object : objects) SetActive(object, active);
}

std::string GuideTemplateOf(const SeasonData& season) {
    std::string name = season.WindowPrefab;
    constexpr std::string_view from = WindowIds::SeasonPass;
    // Replaces every occurrence of the window's id in the season's prefab name, which gives the
    // matching guide its template. A name without that id comes back unchanged.
    for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at)) {
        name.replace(at, from.size(), WindowIds::SeasonPassGuide);
        // The search goes on behind the inserted text. If the guide's id itself contains the id
        // searched for, starting again at the same place would find it over and over and never
        // end.
        at += std::string_view(WindowIds::SeasonPassGuide).size();
    }
    return name;
}

}  // namespace

bool SeasonPassWindow::OpenGuide() {
    const SeasonData* season = CurrentSeason();
    if (!UIManager::HasInstance() || !season || season->WindowPrefab.empty()) return false;
    // The push is not awaited, so true means that the guide was asked for, not that it is already
    // on screen.
    UIManager::Instance()->Push(WindowIds::SeasonPassGuide, GuideTemplateOf(*season)).Forget();
    return true;
}

void SeasonPassWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_titleText1", _titleText1);
    fields.Optional("_titleText2", _titleText2);
    fields.Optional("_expIconImage", _expIconImage);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    fields.Optional("_expSlider", _expSlider);
    fields.Optional("_expText", _expText);
    fields.Optional("_currentLevelText", _currentLevelText);
    fields.Optional("_levelFillRect", _levelFillRect);
    fields.Optional("_normalExpObjects", _normalExpObjects);
    fields.Optional("_maxLevelObjects", _maxLevelObjects);
    fields.Optional("_bonusBankSlider", _bonusBankSlider);
    fields.Optional("_bonusBankGemText", _bonusBankGemText);
    fields.Optional("_bonusBankDescriptionText", _bonusBankDescriptionText);
    fields.Optional("_paidPassNotPurchasedObjects", _paidPassNotPurchasedObjects);
    fields.Optional("_paidPassPurchasedObjects", _paidPassPurchasedObjects);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_guideButton1", _guideButton1);
    fields.Optional("_guideButton2", _guideButton2);
    fields.Optional("_trackScrollRect", _trackScrollRect);
    fields.Optional("_trackCellContainer", _trackCellContainer);
    fields.Value("_trackCellPrefab", _trackCellPrefab);
    fields.Optional("_profileInfoObject", _profileInfoObject);
}

void SeasonPassWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_guideButton1) _guideButton1->OnClick.Subscribe(this, [] { OpenGuide(); });
    if (_guideButton2) _guideButton2->OnClick.Subscribe(this, [] { OpenGuide(); });
}

void SeasonPassWindow::OnShow() {
    if (!IsUnlocked(FeatureType::SeasonPass)) return UIManager::Instance()->Pop().Forget();
    SeasonPassLogic& pass = GameLogic::SeasonPass();
    // Runs before the first drawing, so that RefreshAll reads the record as the sync leaves it.
    pass.SyncSeasonOnEntry();
    // These subscriptions last from show to hide. Changes made while the window is hidden are
    // picked up by RefreshAll at the next show.
    pass.OnExpChanged.Subscribe(this, &SeasonPassWindow::RefreshCellStates);
    pass.OnFreeRewardClaimed.Subscribe(this, [this](int) { RefreshCellStates(); });
    pass.OnPaidRewardClaimed.Subscribe(this, [this](int) { RefreshCellStates(); });
    pass.OnPaidPassActivated.Subscribe(this, [this] {
        // The record is fetched when the event comes, not captured at show time, since it may have
        // been replaced by then.
        if (const auto record = GameLogic::SeasonPass().GetActiveSeasonSaveData()) RefreshPaidPassState(*record);
        RefreshCellStates();
    });
    RefreshAll();
    // Zero lies in the past for the clock, so the next Update renews the time at once and the
    // one-second rhythm starts there.
    _nextTimeRefreshTime = 0;

    const SeasonData* season = CurrentSeason();
    // The flag is spent only when a guide can open.
    if (UIManager::HasInstance() && season && !season->WindowPrefab.empty() &&
        FirstEntryGuide::TryConsume(GuideShownKey))
        OpenGuide();
}

void SeasonPassWindow::OnHide() {
    SeasonPassLogic& pass = GameLogic::SeasonPass();
    pass.OnExpChanged.Unsubscribe(this);
    pass.OnFreeRewardClaimed.Unsubscribe(this);
    pass.OnPaidRewardClaimed.Unsubscribe(this);
    pass.OnPaidPassActivated.Unsubscribe(this);
}

void SeasonPassWindow::Update() {
    // Unscaled time keeps the countdown going while the game's time is slowed or paused.
    if (!IsVisible() || Time::UnscaledNow() < _nextTimeRefreshTime) return;
    _nextTimeRefreshTime = Time::UnscaledNow() + 1;
    RefreshRemainingTime();
}

void SeasonPassWindow::OnDestroy() {
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    if (_guideButton1) _guideButton1->OnClick.Unsubscribe(this);
    if (_guideButton2) _guideButton2->OnClick.Unsubscribe(this);
    DestroyTrackCells();
}

void SeasonPassWindow::RefreshAll() {
    const auto record = GameLogic::SeasonPass().GetActiveSeasonSaveData();
    // Without an active record nothing is redrawn, and what was on screen stays.
    if (!record) return;
    const int level = GameLogic::SeasonPass().GetCurrentLevel(record->Exp);
    RefreshTitle();
    RefreshRemainingTime();
    // The cells come before the experience, because RefreshExpInfo ends by placing the level fill
    // against their positions.
    RefreshTrackCells(record, level);
    RefreshExpInfo(*record, level);
    RefreshPaidPassState(*record);
    // Cells made or moved in this call may not have their final places yet, so the fill is placed
    // again after the layout, and only then is the track scrolled.
    FillAfterLayoutAsync(record, level).Forget();
}

void SeasonPassWindow::RefreshTitle() {
    const SeasonData* season = CurrentSeason();
    const int index = season ? season->Index : 0;
    if (_titleText1) _titleText1->SetText(SeasonPassLocalization::GetPlainName(index));
    if (_titleText2) _titleText2->SetText(SeasonPassLocalization::GetStyledName(index));
    ShowSeasonExpIcon(_expIconImage, season);
}

void SeasonPassWindow::RefreshRemainingTime() {
    if (!_remainingTimeText) return;
    _remainingTimeText->SetText(
        TimeFormatUtil::FormatRemainingTime(GameLogic::SeasonPass().GetRemainingTime(ServerTimeProvider::UtcNow())));
}

void SeasonPassWindow::RefreshTrackCells(const std::shared_ptr<PassSaveRecord>& record, int level) {
    SeasonPassLogic& pass = GameLogic::SeasonPass();
    const auto rows = pass.GetSeasonRewards(record->SeasonIndex);
    if (rows.empty()) return DestroyTrackCells();

    // Cells are kept and reused, and only the shortfall is made: with 20 cells and 30 rows, 10 are
    // added. Without a prefab or container, or when one cannot be made, the track has fewer cells
    // than rows.
    while (_trackCells.size() < rows.size() && _trackCellPrefab && _trackCellContainer) {
        const auto cell = _trackCellPrefab->Instantiate<SeasonPassTrackCell>(_trackCellContainer);
        if (!cell) break;
        cell->OnInitialize();
        _trackCells.push_back(cell);
    }
    for (size_t i = 0; i < rows.size() && i < _trackCells.size(); ++i) {
        const SeasonRewardData& row = rows[i];
        SeasonPassTrackCell& cell = *_trackCells[i];
        // A cell's place among the container's children is its level, not its place in the list.
        // RefreshLevelFill and ScrollToLevel rely on this when they take a level as a child index.
        // An index past the last child is not set.
        if (row.Level < _trackCellContainer->Object().ChildCount()) cell.Object().SetSiblingIndex(row.Level);
        cell.Object().SetName(fmt::format("TrackLevel{}", row.Level));
        cell.Setup(&row, record, level, GameItemLogic::GetSprite(row.FreeRewardType, row.FreeRewardIndex),
                   GameItemLogic::GetSprite(row.PaidRewardType, row.PaidRewardIndex));
        cell.Object().SetActive(true);
    }
    // Cells left over from a longer season are hidden and kept for later; RefreshCellStates passes
    // over them.
    for (size_t i = rows.size(); i < _trackCells.size(); ++i) _trackCells[i]->Object().SetActive(false);
}

void SeasonPassWindow::DestroyTrackCells() {
    DestroyObjects(_trackCells);
}

void SeasonPassWindow::RefreshExpInfo(const PassSaveRecord& record, int level) {
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(level));
    const bool isAtMaxLevel = GameLogic::SeasonPass().IsMaxLevel(record.SeasonIndex, record.Exp);
    SetAllActive(_normalExpObjects, !isAtMaxLevel);
    SetAllActive(_maxLevelObjects, isAtMaxLevel);
    RefreshBonusBankDescription(isAtMaxLevel, record);
    // One bar and one text serve both cases: progress to the next level before the last level,
    // progress to the next bank conversion after it.
    if (isAtMaxLevel) {
        RefreshBonusBankInfo(record);
    } else {
        RefreshNormalExpInfo(record, level);
    }
    RefreshLevelFill(record, level);
}

namespace {

/// The experience at which `level` began, and how much more the next level takes.
std::pair<int, int> LevelSpan(int seasonIndex, int level) {
    const SeasonPassLogic& pass = GameLogic::SeasonPass();
    // Level 0 begins at no experience. If levels 1 and 2 begin at 100 and 250, level 1 gives 100
    // and 150, and level 0 gives 0 and 100.
    const int base = level >= 1 ? pass.GetCumulativeExp(seasonIndex, level) : 0;
    return {base, pass.GetCumulativeExp(seasonIndex, level + 1) - base};
}

}  // namespace

void SeasonPassWindow::RefreshNormalExpInfo(const PassSaveRecord& record, int level) {
    const auto [base, span] = LevelSpan(record.SeasonIndex, level);
    if (_expText) {
        // With a start of 100 and a span of 150, 175 experience reads "75/150" and fills half the
        // bar. A span below 1 leaves nothing to divide by, so the plain total is shown and the bar
        // is full.
        _expText->SetText(span < 1 ? std::to_string(record.Exp)
                                   : fmt::format("{}/{}", std::max(record.Exp - base, 0), span));
    }
    if (_expSlider) _expSlider->SetValue(span < 1 ? 1.f : std::clamp(float(record.Exp - base) / float(span), 0.f, 1.f));
}

void SeasonPassWindow::RefreshBonusBankInfo(const PassSaveRecord& record) {
    const BonusBankInfo bank = GameLogic::SeasonPass().GetBonusBankInfo();
    // A limit below 1 does not count as a full bank, although 0 of 0 gems would pass the
    // comparison alone.
    if (bank.MaxGems >= 1 && bank.Gems >= bank.MaxGems) {
        if (_expText) _expText->SetText(Localize("UI/Common/Finished"));
        if (_expSlider) _expSlider->SetValue(1);
    } else {
        // At least 1, because the remainder and the division below cannot take 0.
        const int step = bank.ExpPerConversion > 1 ? bank.ExpPerConversion : 1;
        const int total = GameLogic::SeasonPass().GetTotalRequiredExp(record.SeasonIndex);
        // Only experience beyond the whole track counts, and full steps drop out. With 1000 for
        // the track, a step of 50 and 1130 earned, 130 are left over and the bar stands at 30/50.
        const int progress = std::max(record.Exp - total, 0) % step;
        if (_expText) _expText->SetText(fmt::format("{}/{}", progress, step));
        if (_expSlider) _expSlider->SetValue(std::clamp(float(progress) / float(step), 0.f, 1.f));
    }
    if (_bonusBankGemText) _bonusBankGemText->SetText(fmt::format("{}/{}", bank.Gems, bank.MaxGems));
    if (_bonusBankSlider)
        _bonusBankSlider->SetValue(bank.MaxGems < 1 ? 0.f
                                                    : std::clamp(float(bank.Gems) / float(bank.MaxGems), 0.f, 1.f));
}

void SeasonPassWindow::RefreshBonusBankDescription(bool isAtMaxLevel, const PassSaveRecord& record) {
    if (!_bonusBankDescriptionText) return;
    if (!isAtMaxLevel) return _bonusBankDescriptionText->SetText(Localize("UI/SeasonPass/BonusBank/UnlockHint"));
    const SeasonData* season = CurrentSeason();
    const std::string name = season ? SeasonPassLocalization::GetStyledName(season->Index) : std::string();
    _bonusBankDescriptionText->SetText(record.IsPaidPassPurchased
                                           ? Localize("UI/SeasonPass/BonusBank/ClaimHint", {{"SEASONPASS", name}})
                                           : Localize("UI/SeasonPass/BonusBank/PremiumHint", {{"SEASONPASS", name}}));
}

float SeasonPassWindow::ChildY(int index) const {
    // The index is not checked here: callers clamp it and make sure that the container has
    // children.
    return _trackCellContainer->Object().Child(index)->LocalPosition().y;
}

void SeasonPassWindow::RefreshLevelFill(const PassSaveRecord& record, int level) {
    if (!_levelFillRect || !_trackCellContainer) return;
    const int count = _trackCellContainer->Object().ChildCount();
    const auto rows = GameLogic::SeasonPass().GetSeasonRewards(record.SeasonIndex);
    float y = 0;
    if (count > 0 && !rows.empty()) {
        const int last = count - 1;
        // Below the last level the fill ends between two children. If they lie at -300 and -450
        // and half the span is earned, it ends at -375. From the last level on it stops at the
        // last child.
        if (level < std::ssize(rows)) {
            const float y0 = ChildY(std::clamp(level, 0, last));
            const float y1 = ChildY(std::clamp(level + 1, 0, last));
            const auto [base, span] = LevelSpan(record.SeasonIndex, level);
            const float done = span >= 1 ? std::clamp(float(record.Exp - base) / float(span), 0.f, 1.f) : 0.f;
            y = y0 + (y1 - y0) * done;
        } else {
            y = ChildY(last);
        }
    }
    // Only the height follows the progress; the sideways position is kept. Without children or
    // rows the height is 0.
    _levelFillRect->SetAnchoredPosition({_levelFillRect->AnchoredPosition().x, y});
}

void SeasonPassWindow::ScrollToLevel(int level) {
    if (!_trackScrollRect || !_trackCellContainer) return;
    const int count = _trackCellContainer->Object().ChildCount();
    if (count == 0) return;
    const float at = ChildY(std::clamp(level, 0, count - 1));
    const float range = _trackCellContainer->Height() - _trackScrollRect->Viewport().Height();
    // Content no taller than the viewport has nowhere to scroll, and the division below needs a
    // range above 0.
    if (range <= 0) return;
    // Puts the level in the middle of the viewport where there is room. With a content height of
    // 3000 and a viewport of 1000, a cell at -1500 gives (1500 - 500) / 2000 = 0.5.
    const float t = (std::abs(at) - _trackScrollRect->Viewport().Height() * 0.5f) / range;
    // The scroll position counts from 1 at the top down to 0, hence the reversal. A cell at -200
    // would give a negative share and stays at the top; one at -2900 gives 1.2 and is held at the
    // bottom.
    _trackScrollRect->SetVerticalNormalizedPosition(t < 0 ? 1 : 1 - std::min(t, 1.f));
}

Task<> SeasonPassWindow::FillAfterLayoutAsync(std::shared_ptr<PassSaveRecord> record, int level) {
    co_await EndOfFrame();
    // The window may have been hidden during the wait. The record is held by a shared pointer of
    // its own, so it is still there whatever the caller has let go.
    if (!IsVisible() || !record) co_return;
    RefreshLevelFill(*record, level);
    ScrollToLevel(level);
}

void SeasonPassWindow::RefreshPaidPassState(const PassSaveRecord& record) {
    SetAllActive(_paidPassNotPurchasedObjects, !record.IsPaidPassPurchased);
    SetAllActive(_paidPassPurchasedObjects, record.IsPaidPassPurchased);
    // The profile hint needs both an unlocked town hall and a pass not yet bought, so it goes away
    // with the purchase.
    SetActive(_profileInfoObject, IsUnlocked(FeatureType::TownHall) && !record.IsPaidPassPurchased);
}

void SeasonPassWindow::RefreshCellStates() {
    const auto record = GameLogic::SeasonPass().GetActiveSeasonSaveData();
    if (!record) return;
    const int level = GameLogic::SeasonPass().GetCurrentLevel(record->Exp);
    for (const auto& cell : _trackCells) {
        // Hidden cells may still hold the row of another season, so only those in use are redrawn.
        if (cell && cell->Object().IsActiveSelf()) cell->Refresh(record, level);
    }
    // The level may have changed along with the cells, so the bar, the bank and the fill follow.
    // The track is not scrolled here, which leaves the player's place in it alone.
    RefreshExpInfo(*record, level);
}

}  // namespace qm
