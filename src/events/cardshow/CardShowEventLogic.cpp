/*
 * Holds the rules of a card-turning event on top of the live-ops frame, which keeps its tokens,
 * period record and stored progress. `FlipCard` is the path that plays: it creates progress if
 * need be, spends a token, records the card, and then pays the stage reward, advances and deals a
 * new board where each is due. The queries read the stored progress, which may be null, and answer
 * with starting values when there is none. Changes to the progress are followed by `MarkDirty`
 * before the caller gets control back.
 */
#include "events/cardshow/CardShowEventLogic.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/CardShowData.h"
#include "data/savedata/events/CardShowProgress.h"
#include "events/frame/HighestKey.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

using enum CardShowCardState;

// Null is a normal answer before the first flip, so each caller has to allow for it.
std::shared_ptr<const CardShowProgress> StoredProgress() {
    return GameLogic::LiveOpsEvent().FindProgress<CardShowProgress>(CardShowEventLogic::EventIndex);
}

// Sets the first `BoardTargetCount` flags and shuffles them over the cards, so the stage data must
// not ask for more targets than cards. `TotalFoundInStage` is left alone, because one stage can
// take several boards.
void ShuffleNewBoard(CardShowProgress& progress, const CardShowStageData& stage) {
    progress.IsTargetCard.assign(stage.CardCount, false);
    std::fill_n(progress.IsTargetCard.begin(), stage.BoardTargetCount, true);
    Random::Shared().Shuffle(progress.IsTargetCard);
    progress.CardStates.assign(stage.CardCount, Unrevealed);
    progress.FoundInCurrentBoard = 0;
    LiveOpsEventLogic::MarkDirty();
}

// Looks at the cards themselves and not at the counters, which makes the answer hold for a board
// dealt with another stage's numbers.
bool HidesATarget(const CardShowProgress& progress) {
    for (int card = 0; card < progress.CardCount(); ++card) {
        if (progress.GetIsTargetCard(card) && progress.GetCardState(card) == Unrevealed) return true;
    }
    return false;
}

/// A number of the progress for the log, which shows nothing when there is none.
std::string Shown(const std::shared_ptr<const CardShowProgress>& progress, int CardShowProgress::* field) {
    return progress ? std::to_string(*progress.*field) : "";
}

}  // namespace

QM_RULE_OBJECT(CardShowEventLogic, CardShow);

bool CardShowEventLogic::IsParticipationAllowed() const {
    return GameLogic::LiveOpsEvent().IsParticipationAllowed(EventIndex);
}

bool CardShowEventLogic::IsEventCompleted() const {
    const auto record = GameLogic::LiveOpsEvent().GetLiveOpsSaveDataForEvent(EventIndex);
    return record && record->IsEventCompleted;
}

int CardShowEventLogic::GetCurrentStage() const {
    const auto progress = StoredProgress();
    // A stored stage of 0 means that no board has been dealt yet and reads as stage 1.
    return progress ? std::max(1, progress->CurrentStage) : 1;
}

int CardShowEventLogic::GetMaxStage() const {
    return HighestKey(GameDataContainer::CardShowStagesByStage());
}

const CardShowStageData* CardShowEventLogic::FindStageData(int stageIndex) const {
    return GameDataContainer::CardShowStagesByStage().Find(stageIndex);
}

std::vector<CardShowCardState> CardShowEventLogic::GetCardStates() const {
    if (const auto progress = StoredProgress(); progress && progress->CardCount() > 0) return progress->CardStates;
    // Without a dealt board the stage data gives the number of backs, so a table can be laid out
    // before any token is spent. Without stage data the list is empty.
    const CardShowStageData* stage = FindStageData(GetCurrentStage());
    return std::vector(stage ? stage->CardCount : 0, Unrevealed);
}

int CardShowEventLogic::GetFoundTargetCount() const {
    const auto progress = StoredProgress();
    return progress ? progress->TotalFoundInStage : 0;
}

int CardShowEventLogic::GetStageTargetCount() const {
    const CardShowStageData* stage = FindStageData(GetCurrentStage());
    return stage ? stage->StageTargetCount : 0;
}

int CardShowEventLogic::GetRemainingBoardTargetCount() const {
    const CardShowStageData* stage = FindStageData(GetCurrentStage());
    const auto progress = StoredProgress();
    // A board carried over from an earlier stage can have more aces found than this stage's boards
    // hold: 4 found against 3 gives 0, not -1.
    return stage ? std::max(0, stage->BoardTargetCount - (progress ? progress->FoundInCurrentBoard : 0)) : 0;
}

bool CardShowEventLogic::CanFlipCard(int cardIndex) const {
    if (!IsParticipationAllowed() || IsEventCompleted() || GameLogic::LiveOpsEvent().GetTokenAmount(EventIndex) < 1)
        return false;
    // Works before any progress exists as well, since the list then holds the backs of the first
    // board.
    const auto cards = GetCardStates();
    return cardIndex >= 0 && cardIndex < std::ssize(cards) && cards[cardIndex] == Unrevealed;
}

// Tests the blocks from the period down to the single card and names the first that applies. The
// order matters, as later tests use what earlier ones have established, such as `period` for the
// slot.
std::string CardShowEventLogic::DescribeFlipBlockReason(int cardIndex) const {
    const LiveOpsEventLogic& frame = GameLogic::LiveOpsEvent();
    const auto* period = frame.GetActivePeriodForEvent(EventIndex, ServerTimeProvider::UtcNow());
    const auto progress = StoredProgress();
    if (!period) return "활성 Period 없음(기간 만료 또는 회차 사이 공백) — IsParticipationAllowed=false";
    if (!frame.IsSlotUnlocked(period->Slot))
        return fmt::format("슬롯 미해금(slot={0}) — IsParticipationAllowed=false", period->Slot);
    if (IsEventCompleted()) {
        // `IsEventCompleted` is true only when there is a record, so this one is read without
        // another check.
        const auto record = frame.GetLiveOpsSaveDataForEvent(EventIndex);
        return fmt::format(
            "IsEventCompleted=true — savePeriod={}, activePeriod={}, token={}, grandRewardClaimed={}, stage={}",
            record->PeriodIndex, period->Index, record->TokenAmount,
            !progress                      ? ""
            : progress->GrandRewardClaimed ? "True"
                                           : "False",
            Shown(progress, &CardShowProgress::CurrentStage));
    }
    if (frame.GetTokenAmount(EventIndex) < 1) return "마법봉(토큰) 없음";
    if (!progress) return "";
    if (progress->CurrentStage > 0 && !FindStageData(progress->CurrentStage)) {
        return fmt::format("Stage 데이터 없음(stage={0}) — 게임데이터와 세이브 불일치", progress->CurrentStage);
    }
    if (progress->CardCount() > 0 && (cardIndex < 0 || cardIndex >= progress->CardCount())) {
        return fmt::format("잘못된 카드 인덱스({0}/{1})", cardIndex, progress->CardCount());
    }
    const CardShowCardState state = progress->GetCardState(cardIndex);
    return state == Unrevealed ? "" : fmt::format("이미 공개된 카드({0})", state);
}

std::shared_ptr<CardShowProgress> CardShowEventLogic::GetOrCreateProgress() {
    const auto progress = GameLogic::LiveOpsEvent().GetOrCreateProgress<CardShowProgress>(EventIndex);
    const CardShowStageData* first = FindStageData(1);
    // Stage 0 or a board without cards marks progress that has not begun, and either one starts at
    // stage 1 with a fresh board. If stage 1 has no data, the progress is returned undealt.
    if (progress && first && (progress->CurrentStage == 0 || progress->CardCount() == 0)) {
        progress->CurrentStage = 1;
        progress->TotalFoundInStage = 0;
        ShuffleNewBoard(*progress, *first);
    }
    return progress;
}

bool CardShowEventLogic::FlipCard(int cardIndex) {
    const auto progress = IsParticipationAllowed() && !IsEventCompleted() ? GetOrCreateProgress() : nullptr;
    const CardShowStageData* stage = progress ? FindStageData(progress->CurrentStage) : nullptr;
    // Progress was created above, so the index is judged against the real board. Spending comes
    // last, after every other condition has passed, so a refused flip costs no token.
    if (!stage || !CanFlipCard(cardIndex) || !GameLogic::LiveOpsEvent().SpendToken(EventIndex, 1)) return false;

    const bool isHit = progress->GetIsTargetCard(cardIndex);
    progress->SetCardState(cardIndex, isHit ? TargetRevealed : MissRevealed);
    progress->FoundInCurrentBoard = SaturatingAdd(progress->FoundInCurrentBoard, isHit);
    progress->TotalFoundInStage = SaturatingAdd(progress->TotalFoundInStage, isHit);
    LiveOpsEventLogic::MarkDirty();
    OnCardRevealed.Raise(cardIndex, isHit);

    // A board carried over from an earlier stage may hold fewer targets than this stage's boards do.
    const bool isBoardUsedUp = progress->FoundInCurrentBoard >= stage->BoardTargetCount || !HidesATarget(*progress);
    if (progress->TotalFoundInStage >= stage->StageTargetCount) {
        // The reward must come before the advance, because it is looked up by `CurrentStage`,
        // which the advance changes.
        GrantStageReward(*progress);
        AdvanceToNextStageOrFinale(*progress);
    }
    // A cleared stage alone does not replace the board, and after the finale the last board stays
    // as it lies.
    if (isBoardUsedUp && !IsEventCompleted()) {
        // Looked up again, as `stage` still points to the stage in which this flip began. The
        // result is not null: either the stage is unchanged or the advance has just found its
        // data.
        ShuffleNewBoard(*progress, *FindStageData(progress->CurrentStage));
        OnBoardReset.Raise();
    }
    return true;
}

void CardShowEventLogic::GrantStageReward(CardShowProgress& progress) {
    const int stage = progress.CurrentStage;
    const bool isFinal = stage >= GetMaxStage();
    // The finale has a flag of its own, other stages have their claimed mark. Returning here is
    // what keeps a stage from paying twice.
    if (isFinal ? progress.GrandRewardClaimed : progress.IsStageClaimed(stage)) return;

    // Analytics hears of one reward: a stage's last, or of the finale's its tile object.
    std::optional<GameItem> representative;
    if (const auto* rows = GameDataContainer::CardShowStageRewardsByStage().Find(stage)) {
        for (const CardShowStageRewardData& row : *rows) {
            if (row.RewardAmount < 1) continue;
            LiveOpsEventLogic::GrantReward(EventIndex, row.Reward());
            // In the finale the first paid row stands in until a tile object turns up, so there is
            // something to report even without one.
            if (!isFinal || !representative || row.RewardType == GameItemType::TileObject)
                representative = row.Reward();
        }
    }
    // Marked even when no row paid anything, so a stage without rewards counts as claimed too.
    progress.GrandRewardClaimed |= isFinal;
    progress.MarkStageClaimed(stage);
    LiveOpsEventLogic::MarkDirty();
    if (representative) LiveOpsEventLogic::TrackStageReach(EventIndex, stage, *representative);
}

void CardShowEventLogic::AdvanceToNextStageOrFinale(CardShowProgress& progress) {
    const int cleared = progress.CurrentStage;
    OnStageCleared.Raise(cleared);
    if (cleared >= GetMaxStage()) {
        GameLogic::LiveOpsEvent().MarkEventCompleted(EventIndex);
        OnFinaleCleared.Raise();
    } else if (FindStageData(cleared + 1)) {
        progress.CurrentStage = cleared + 1;
        // Only the stage's count starts again. The cards and `FoundInCurrentBoard` stay, because
        // the board may be carried over.
        progress.TotalFoundInStage = 0;
        LiveOpsEventLogic::MarkDirty();
    } else {
        // Reached when the stage numbers have a gap. Stage and count stay as they are, so the next
        // flip comes here again, while the claimed mark holds back a second reward.
        Log::Error("[CardShow] Missing stage data for stage {0}. Cannot advance.", cleared + 1);
    }
}

bool CardShowEventLogic::RepairSpuriousCompletion() {
    const auto record = GameLogic::LiveOpsEvent().SyncOnEntry(EventIndex);
    const auto progress = StoredProgress();
    // The grand reward tells a real finish from a false one, since `FlipCard` claims it before it
    // marks the event completed. Missing progress counts as not finished.
    if (!record || !record->IsEventCompleted || (progress && progress->GrandRewardClaimed)) return false;
    record->IsEventCompleted = false;
    LiveOpsEventLogic::MarkDirty();
    Log::Error(
        "[CardShow] 완주 없이 선 완료 마킹을 복구했습니다(미수령 정산이 진행 중 회차를 종료 처리한 흔적) — "
        "period={}, token={}, stage={}, totalFoundInStage={}, claimedMask={}",
        record->PeriodIndex, record->TokenAmount, Shown(progress, &CardShowProgress::CurrentStage),
        Shown(progress, &CardShowProgress::TotalFoundInStage), Shown(progress, &CardShowProgress::ClaimedStagesMask));
    return true;
}

}  // namespace qm
