/*
 * Turns a happiness number into a state by the band table, and changes the number by fixed amounts
 * or by elapsed time. The two time rules check their input and choose a goal and an interval, then
 * share StepToward, which reports how much of the time was used. The questions about a state read
 * its table row, and fall back on the order of the enum when there is none.
 */
#include "town/rules/care/HappinessLogic.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"

namespace qm::HappinessLogic {
namespace {

/// Moves a point for each whole interval. Time left over at the goal is used up, so that it cannot build up there.
HappinessTimeStepResult StepToward(int value, int goal, float interval, double seconds) {
    const double steps = std::floor(seconds / interval);
    // Not-a-number fails both comparisons and infinity the second, so neither reaches the cast
    // below.
    const bool isCountable = steps >= 1 && steps < 0x1p63;
    if (!isCountable) return {value, 0};
    // The distance is taken in double, because the difference of two ints can overflow.
    if (steps >= std::abs(static_cast<double>(goal) - value)) return {goal, seconds};
    // There are fewer steps than the distance here, so the result lies short of the goal and fits
    // an int.
    return {static_cast<int>(value < goal ? value + steps : value - steps), steps * interval};
}

}  // namespace

HappinessState GetState(int value) {
    const auto& bands = GameDataContainer::HappinessStatesByIndex();
    if (bands.empty()) {
        Log::Error(
            "[HappinessLogic] HappinessStatesByIndex가 로드되지 않았습니다. data_happiness_state.csv 확인. Neutral "
            "폴백.");
        return HappinessState::Neutral;
    }
    // Bands are tried from index 0 up to the first gap, and the first whose maximum is not below
    // the value wins. The rows must therefore rise by MaxValue, with an unbounded band last.
    for (int index = 0; const auto* band = bands.Find(index); ++index) {
        if (!band->HasUpperBound() || value <= band->MaxValue) return band->State();
    }
    Log::Error(
        "[HappinessLogic] value={}에 대응하는 상태를 찾지 못했습니다. data_happiness_state.csv 정의 확인. Neutral "
        "폴백.",
        value);
    return HappinessState::Neutral;
}

const HappinessStateData* TryGetStateData(HappinessState state) {
    return GameDataContainer::HappinessStatesByIndex().Find(static_cast<int>(state));
}

bool IsUnhappy(HappinessState state) {
    const auto* band = TryGetStateData(state);
    return band ? band->IsUnhappy : state < HappinessState::Neutral;
}

bool IsUnhappy(int value) {
    return IsUnhappy(GetState(value));
}

bool ShouldShowHungerMessage(int value) {
    const HappinessState state = GetState(value);
    const auto* band = TryGetStateData(state);
    return band ? band->ShowHungerMessage : IsUnhappy(state);
}

int ApplyDelta(int value, int delta) {
    // The sum stops at the limits of int instead of wrapping, and then at the floor: 7 with -10
    // gives 0.
    return std::max(0, SaturatingAdd(value, delta));
}

int ApplyMountGain(int value, int happinessOnMount) {
    // The state is tested before the gain, so the whole gain counts even if it lifts the cat out
    // of Neutral.
    const bool isCheered = happinessOnMount > 0 && GetState(value) == HappinessState::Neutral;
    return isCheered ? ApplyDelta(value, happinessOnMount) : value;
}

int ApplyPlayGain(int value) {
    return ApplyDelta(value, PlayGain);
}

int ApplyConsecutiveLiftPenalty(int value) {
    return ApplyDelta(value, -ConsecutiveLiftPenalty);
}

bool IsConsecutiveLiftPenaltyTriggered(int liftCountWithinWindow) {
    return liftCountWithinWindow >= ConsecutiveLiftThreshold;
}

HappinessTimeStepResult ApplyOnlineRegression(int value, int baseline, float gainInterval, float drainInterval,
                                              double elapsedSeconds) {
    if (elapsedSeconds <= 0) return {value, 0};
    // At the baseline the time counts as used, or it would pile up and move the cat at once after
    // her next change.
    if (value == baseline) return {value, elapsedSeconds};
    const float interval = value < baseline ? gainInterval : drainInterval;
    if (interval <= 0) {
        Log::Error("[HappinessLogic] 온라인 회귀 인터벌이 비정상({})입니다. 양수여야 합니다. data_cat.csv 검증 필요.",
                   interval);
        return {value, elapsedSeconds};
    }
    return StepToward(value, baseline, interval, elapsedSeconds);
}

HappinessTimeStepResult ApplyOfflineDecay(int value, float drainInterval, float offlineIntervalMultiplier,
                                          double offlineSeconds) {
    if (value < 1 || offlineSeconds <= 0) return {std::max(0, value), 0};
    const float interval = drainInterval * offlineIntervalMultiplier;
    if (interval <= 0) {
        Log::Error(
            "[HappinessLogic] 오프라인 인터벌이 비정상({} = drainInterval × multiplier)입니다. 양수여야 합니다. "
            "data_cat.csv 검증 필요.",
            interval);
        return {value, 0};
    }
    return StepToward(value, 0, interval, offlineSeconds);
}

}  // namespace qm::HappinessLogic
