/*
 * Keeps the queue of missing cats, oldest at the front, and forecasts the levels at which they
 * return. A rescue takes the front entry and brings its cat home, while abandoning removes an
 * entry from any place and reports the cat as spent. The forecasts and the rescue check rest on
 * one shared predicate that names the adoption levels, which has to be configured before they give
 * useful answers. The static calculations at the end take plain numbers, so they work without a
 * save.
 */
#include <algorithm>
#include <limits>
#include <utility>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "town/rules/bus/CatBusLogic.h"

namespace qm {
namespace {

ProcessState<CatBusLogic::LevelPredicate> AdoptionLevels;

}  // namespace

void CatBusLogic::ConfigureAdoptionLevelPredicate(LevelPredicate predicate) {
    // A null predicate is refused so that a working one is not lost by mistake; clearing goes
    // through the reset.
    if (!predicate)
        return Log::Error("[CatBusLogic] ConfigureAdoptionLevelPredicate: predicate null — 기존 주입을 유지한다.");
    *AdoptionLevels = std::move(predicate);
}

void CatBusLogic::ResetAdoptionLevelPredicate() {
    AdoptionLevels.Reset();
}

bool CatBusLogic::IsAdoptionLevel(int level) {
    if (*AdoptionLevels) return (*AdoptionLevels)(level);
    Log::Error("[CatBusLogic] 고양이 획득 레벨 술어가 주입되지 않았습니다(InitializeGameLogicTask 배선 확인).");
    return false;
}

int CatBusLogic::GetMissingCount(const PlayerSaveData& save) const {
    return static_cast<int>(save.CatBus().MissingCats().size());
}

std::vector<MissingCatView> CatBusLogic::GetMissingQueueView(const PlayerSaveData& save, int currentLevel) const {
    const auto& queue = save.CatBus().MissingCats();
    std::vector<int> levels = ResolveRecoveryLevels(GetMissingCount(save), currentLevel, *AdoptionLevels);
    // The search can give fewer levels than there are cats. Padding with 0 keeps the index below
    // in range, and 0 then means that the level is not known: three cats and two levels found give
    // the third cat 0.
    levels.resize(queue.size());

    std::vector<MissingCatView> views;
    for (int place = 0; place < std::ssize(queue); ++place) views.push_back({queue[place], place + 1, levels[place]});
    return views;
}

std::shared_ptr<MissingCatSaveRecord> CatBusLogic::TryPeekRescueTarget(const PlayerSaveData& save) const {
    return HasMissingCats(save) ? save.CatBus().MissingCats().front() : nullptr;
}

bool CatBusLogic::ShouldRescueAtLevel(const PlayerSaveData& save, int clearedLevel) const {
    // The predicate is tested here first, so that an unset one means no rescue without the error
    // that IsAdoptionLevel logs.
    return HasMissingCats(save) && *AdoptionLevels && IsAdoptionLevel(clearedLevel);
}

// The caller names the cat that it offered, and a queue that has changed since then is left
// untouched. The returned cat may carry another instance id than the expected one, because
// BringHome replaces an id that is already in use at home.
std::shared_ptr<CatSaveRecord> CatBusLogic::TryRescueHead(PlayerSaveData& save, std::string_view expectedInstanceId) {
    const auto head = TryPeekRescueTarget(save);
    if (!head) {
        Log::Error("[CatBusLogic] TryRescueHead: 실종 대기열이 비어 있습니다.");
        return nullptr;
    }
    if (head->Cat->CatInstanceId != expectedInstanceId) {
        Log::Error("[CatBusLogic] TryRescueHead: head({}) != expected({}) — 세션 사이에 대기열이 바뀌었습니다.",
                   head->Cat->CatInstanceId, expectedInstanceId);
        return nullptr;
    }
    std::erase(save.CatBus().MissingCats(), head);
    BringHome(save, head->Cat);
    save.MarkDirty();
    return head->Cat;
}

std::shared_ptr<CatSaveRecord> CatBusLogic::TryAbandonMissing(PlayerSaveData& save, std::string_view catInstanceId) {
    auto& queue = save.CatBus().MissingCats();
    const auto entry =
        std::ranges::find_if(queue, [=](const auto& missing) { return missing->Cat->CatInstanceId == catInstanceId; });
    if (entry == queue.end()) return nullptr;

    // The cat is held before the erase, which makes the iterator invalid and drops the queue's
    // hold on the record.
    auto cat = (*entry)->Cat;
    queue.erase(entry);
    GameLogic::Reward().NotifySpent({GameItemType::Cat, 1, cat->CatId}, GameItemSource::CatBusAbandon);
    save.MarkDirty();
    return cat;
}

// The current level itself counts. With adoption levels 5, 10 and 15, a queue of two at level 5
// gets 5 and 10.
std::vector<int> CatBusLogic::ResolveRecoveryLevels(int queueCount, int currentLevel,
                                                    const LevelPredicate& isAdoptionLevel) {
    if (queueCount < 1) return {};
    if (!isAdoptionLevel) {
        Log::Error("[CatBusLogic] ResolveRecoveryLevels: 고양이 획득 레벨 술어가 없습니다.");
        return {};
    }

    std::vector<int> levels;
    // Near the top of the int range, currentLevel + ahead would overflow, so the search is skipped
    // and ends in the error below with an empty list.
    const bool isSearchable = currentLevel <= std::numeric_limits<int>::max() - RecoveryLevelSearchSpan;
    for (int ahead = 0; isSearchable && ahead < RecoveryLevelSearchSpan; ++ahead) {
        if (isAdoptionLevel(currentLevel + ahead)) levels.push_back(currentLevel + ahead);
        if (std::ssize(levels) == queueCount) return levels;
    }
    Log::Error("[CatBusLogic] ResolveRecoveryLevels: {}레벨 안에서 획득 레벨 {}개를 찾지 못했습니다(술어 확인).",
               RecoveryLevelSearchSpan, queueCount);
    return levels;
}

int CatBusLogic::ResolveNextNewCatLevel(const PlayerSaveData& save, int currentLevel) const {
    return ResolveNextNewCatLevel(GetMissingCount(save), currentLevel, *AdoptionLevels);
}

int CatBusLogic::ResolveNextNewCatLevel(int queueCount, int currentLevel, const LevelPredicate& isAdoptionLevel) {
    // The waiting cats take the first levels, and the one after them is free for a new cat. With
    // two missing and adoption levels 5, 10 and 15, the answer is 15.
    const int wantedCount = std::max(0, queueCount) + 1;
    const std::vector<int> levels = ResolveRecoveryLevels(wantedCount, currentLevel, isAdoptionLevel);
    // A short list ends in a level that a rescue takes, or is empty, so its last element must not
    // be used.
    return std::ssize(levels) == wantedCount ? levels.back() : 0;
}

int CatBusLogic::CalculateOverflow(int queueCountAfterEnqueue, int capacity) {
    return std::max(0, queueCountAfterEnqueue - capacity);
}

// Assumes the worst, that nobody returns: 4 missing and 3 boarding with a capacity of 5 give 2
// lost.
int CatBusLogic::CalculateMaxPushOut(int missingCount, int boardingCount, int capacity) {
    return CalculateOverflow(missingCount + boardingCount, capacity);
}

bool CatBusLogic::ShouldWarnPushOut(int missingCount, int boardingCount, int capacity) {
    return CalculateMaxPushOut(missingCount, boardingCount, capacity) > 0;
}

}  // namespace qm
