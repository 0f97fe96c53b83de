/*
 * Opens the result of a ranked week and pays its reward into the save. TryOpenAsync gathers the
 * leaderboard, rank and rewards across several cloud waits, checking after each that the managers
 * still exist and, once the save is held, that it has not been replaced. It then pushes the window
 * and hands everything to SetContext, which fixes the save, season record, rank and rewards that
 * Claim later uses. Claim pays those stored values without asking the cloud again, and marks the
 * record so that the week is not paid twice.
 */
#include "ui/windows/rank/TownRankCompleteWindow.h"

#include "backend/sync/RemoteSaveManager.h"
#include "core/Log.h"
#include "core/text/Format.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TownRankData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/rank/TownRankRewardLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/GameItemCell.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(TownRankCompleteWindow);

namespace {

// A missing record counts the same as one that was never entered.
bool TakesPart(const TownRankSeasonSaveRecord* record) {
    return record && record->Participation != RankParticipationState::NotEntered;
}

/// The 1-based place of the player in the list; 0 when they are not in it.
int RankIn(const std::optional<std::vector<LeaderboardEntryDto>>& entries, const std::string& uid) {
    // No list and no signed-in user both give 0, the same answer as a player who is not listed.
    // Otherwise the third row, i = 2, gives 3.
    if (!entries || uid.empty()) return 0;
    for (size_t i = 0; i < entries->size(); ++i) {
        if ((*entries)[i].Uid == uid) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

bool TownRankCompleteWindow::HasPendingSeasonReward() {
    const PlayerSaveData* save = FindCurrentSave();
    return save && TownRankClaimLogic::HasClaimableReward(*save, ServerTimeProvider::UtcNow());
}

Task<Handle<TownRankCompleteWindow>> TownRankCompleteWindow::TryOpenClaimableAsync() {
    const PlayerSaveData* save = FindCurrentSave();
    const auto season = save ? TownRankClaimLogic::FindClaimableSeason(*save, ServerTimeProvider::UtcNow()) : nullptr;
    if (!season) co_return nullptr;
    // The id is passed by value, so the task has its own copy through its waits, even if the
    // season record goes away.
    co_return co_await TryOpenAsync(season->SeasonId);
}

Task<Handle<TownRankCompleteWindow>> TownRankCompleteWindow::TryOpenAsync(std::string seasonId) {
    // The game may quit while the cloud answers; what it leaves behind then opens nothing.
    const auto isGone = [] { return !UIManager::HasInstance() || !RemoteSaveManager::HasInstance(); };
    if (isGone() || seasonId.empty()) co_return nullptr;
    std::optional<std::vector<LeaderboardEntryDto>> entries =
        co_await RemoteSaveManager::Instance()->GetSeasonLeaderboardAsync(seasonId);
    // Asked again after each cloud wait, because the managers reached through Instance() below may
    // have gone in the meantime.
    if (isGone()) co_return nullptr;

    // The week is claimed into the save that it was read from, or not at all.
    const HeldSave held = HeldSave::Current();
    const auto isReplaced = [held] { return !held.IsCurrent(); };
    const PlayerSaveData* save = held.Find();
    const auto record = save ? save->TownRank().FindTownRankSeason(seasonId) : nullptr;
    // Three things must hold: the player took part, the reward is not yet claimed, and the week's
    // score is closed. TakesPart comes first because it also rejects a null record, which the next
    // test would dereference.
    const bool isClaimable = TakesPart(record.get()) && record->RewardState != RankRewardState::Claimed &&
                             TownRankSeasonLogic::IsScoreClosed(seasonId, ServerTimeProvider::UtcNow());

    int rank = RankIn(entries, SignedInUid());
    // The list did not settle the rank. An open claim asks the cloud for it, and a week already
    // claimed uses the rank stored at the claim. In the remaining cases the rank stays 0 and the
    // window opens without rewards.
    if (rank == 0) {
        if (isClaimable) {
            rank = co_await RemoteSaveManager::Instance()->GetSeasonRankAsync(seasonId);
            // A claim without a rank opens nothing: Claim refuses a rank of 0, and the close
            // button is off while a claim is open.
            if (isGone() || isReplaced() || rank <= 0) co_return nullptr;
        } else if (record && record->RewardState == RankRewardState::Claimed) {
            rank = record->ClaimedRank;
        }
    }

    std::vector<GameItem> rewards;
    if (rank > 0) {
        const int participants = co_await RemoteSaveManager::Instance()->CountSeasonParticipantsAsync(seasonId);
        if (isGone() || isReplaced()) co_return nullptr;
        rewards =
            TownRankRewardLogic::Resolve(rank, std::max(rank, participants), GameDataContainer::TownRankRewardTiers())
                .Rewards;
    }

    const auto window =
        co_await UIManager::Instance()->Push<TownRankCompleteWindow>(WindowIds::TownRankComplete, true, false);
    if (!window || isReplaced()) {
        // As when the screen was cleared while the week's rows came: the week waits for the next main screen.
        Log::Info("[TownRankCompleteWindow] The week's result was not opened; it is offered again later.");
        co_return nullptr;
    }
    // Everything that needed a wait is settled by now. Nothing is awaited between the isReplaced
    // test and this call, so SetContext takes hold of the same save that was checked.
    window->SetContext(seasonId, std::move(entries), rank, isClaimable, std::move(rewards));
    co_return window;
}

void TownRankCompleteWindow::Bind(Fields& fields) {
    TownRankWindow::Bind(fields);
    fields.Required("_rankText", _rankText);
    fields.Required("_scoreText", _scoreText);
    fields.Required("_firstRankObject", _firstRankObject);
    fields.Required("_secondRankObject", _secondRankObject);
    fields.Required("_thirdRankObject", _thirdRankObject);
    fields.Required("_notParticipatedText", _notParticipatedText);
    fields.Required("_resultGroup", _resultGroup);
    fields.Required("_itemCellRoot", _itemCellRoot);
    fields.Required("_itemCellTemplate", _itemCellTemplate);
    fields.Required("_claimButton", _claimButton);
}

void TownRankCompleteWindow::OnInitialize() {
    TownRankWindow::OnInitialize();
    _claimButton->OnClick.Subscribe(this, &TownRankCompleteWindow::Claim);
    // The template serves only as the source for copies and must not appear as a reward itself.
    _itemCellTemplate->Object().SetActive(false);
}

void TownRankCompleteWindow::OnShow() {
    TownRankWindow::OnShow();
    // The window can be shown again for another week, so the guard against a second claim starts
    // afresh here.
    _isClaimed = false;
}

void TownRankCompleteWindow::OnHide() {
    TownRankWindow::OnHide();
    DestroyRewardCells();
}

void TownRankCompleteWindow::OnDestroy() {
    if (_claimButton) _claimButton->OnClick.Unsubscribe(this);
    DestroyRewardCells();
    TownRankWindow::OnDestroy();
}

void TownRankCompleteWindow::SetContext(const std::string& seasonId,
                                        std::optional<std::vector<LeaderboardEntryDto>> entries, int rank,
                                        bool isClaimable, std::vector<GameItem> rewards) {
    // Cells from an earlier context go first, or the new rewards would be added behind them.
    DestroyRewardCells();
    _claimSave = HeldSave::Current();
    const PlayerSaveData* save = _claimSave.Find();
    // The record is looked up in the held save, so the items paid and the claimed mark written by
    // Claim end up in the same save.
    _claimSeason = save ? save->TownRank().FindTownRankSeason(seasonId) : nullptr;
    _isClaimable = isClaimable;
    _pendingRank = rank;
    _pendingRewards = std::move(rewards);

    const std::string uid = SignedInUid();
    int score = 0;
    // The leaderboard's own score is preferred, so that the figure matches the list beside it.
    // Places count from 1, so place 3 reads element 2. A player outside the list gets a score
    // computed from the save, with 0 for the week if it has no record.
    if (const int listed = RankIn(entries, uid); listed > 0) {
        score = (*entries)[listed - 1].Score;
    } else if (save) {
        score = TownScoreLogic::ComputeSeasonScore(TownScoreLogic::ComputeFixedScore(*save),
                                                   _claimSeason ? _claimSeason->WeeklyScore : 0);
    }
    // This moves the entries away, so the score has to be read from them before it.
    RenderInjectedAsync(std::move(entries), rank, seasonId).Forget();

    const bool takesPart = TakesPart(_claimSeason.get());
    SetActive(_notParticipatedText, !takesPart);
    SetActive(_resultGroup, takesPart);
    if (takesPart) {
        ShowRank(rank);
        _scoreText->SetText(FormatNumber(score, "N0"));
        BuildRewardCells();
    } else {
        _notParticipatedText->SetText(Localize("UI/TownRank/NotParticipated"));
        // Rank 0 switches off the three medals and the rank text together.
        ShowRank(0);
        _scoreText->SetText("");
    }
    SetActive(_claimButton, isClaimable);
    // Claim and close exclude each other: while a reward is waiting, the claim button is the one
    // offered, and closing comes back when there is nothing to claim.
    SetCloseButtonActive(!isClaimable);
}

// Ranks 1 to 3 show their medal, 4 and up show the formatted text, and 0 shows neither.
void TownRankCompleteWindow::ShowRank(int rank) {
    SetActive(_firstRankObject, rank == 1);
    SetActive(_secondRankObject, rank == 2);
    SetActive(_thirdRankObject, rank == 3);
    SetActive(_rankText, rank > 3);
    _rankText->SetText(rank > 3 ? Localize("UI/TownRank/RankFormat", {{"RANK", rank}}) : "");
}

void TownRankCompleteWindow::BuildRewardCells() {
    // The cells are for display and preview; Claim pays from _pendingRewards and does not read
    // them.
    for (const GameItem& item : _pendingRewards) {
        const auto cell = UITemplateInstantiator::Instantiate(_itemCellTemplate, _itemCellRoot);
        cell->Setup(GameItemLogic::GetSprite(item.Type, item.Index), std::to_string(item.Amount), item.Type, item.Index,
                    false);
        cell->EnableJustPreviewOnClick(item);
        cell->SetInteractable(true);
        _rewardCells.push_back(cell);
    }
}

void TownRankCompleteWindow::DestroyRewardCells() {
    DestroyObjects(_rewardCells);
}

void TownRankCompleteWindow::Claim() {
    PlayerSaveData* save = _claimSave.Find();
    // Each test stops a payment that could not be recorded properly: a second press, a week that
    // is not claimable, a missing record, an unknown rank, or a held save that can no longer be
    // found.
    if (_isClaimed || !_isClaimable || !_claimSeason || _pendingRank <= 0 || !save) return;
    // Set before anything is paid, because the window stays up until the pop ends and a second
    // press in that time must pay nothing.
    _isClaimed = true;
    const Vec2 start = UIRect::ScreenCenterOf(_claimButton.Get());
    for (const GameItem& item : _pendingRewards) {
        // The item is earned whether or not the effect manager exists; the effect is decoration
        // and starts from the claim button's centre.
        GameLogic::Reward().EarnGameItem(*save, item, GameItemSource::TownRankReward, 0);
        if (CollectEffectManager::HasInstance()) CollectEffectManager::Instance()->PlayCollectEffect(item, start);
    }
    _claimSeason->RewardState = RankRewardState::Claimed;
    // Kept with the claimed state so that TryOpenAsync can show this result later when the player
    // is not in the list it receives.
    _claimSeason->ClaimedRank = _pendingRank;
    // Comes after both the items and the record have changed, so that the mark covers the payment
    // and its proof together.
    save->MarkDirty();
    UIManager::Instance()->Pop(true).Forget();
}

}  // namespace qm
