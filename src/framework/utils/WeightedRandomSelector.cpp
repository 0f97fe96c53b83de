/*
 * Holds the parts of the weighted selector that do not depend on its item type. ProbabilityTarget
 * turns a number of decimal places into the total that the weights must reach, then checks that
 * total as items are added and before a pick. NextUInt64Below supplies the evenly spread number
 * that a pick is made with.
 */
#include "framework/utils/WeightedRandomSelector.h"

#include "core/Math.h"

namespace qm {

ProbabilityTarget::ProbabilityTarget(int decimalPoint, std::optional<double> allowedErrorPercent) {
    if (decimalPoint <= 0) throw ArgumentError("decimalPoint는 0보다 커야 합니다");
    if (decimalPoint >= 10) {
        throw ArgumentError(
            "decimalPoint는 9 이하를 권장합니다 (uint 범위 제한). 10 이상은 단일 아이템이 100% 확률을 표현할 수 "
            "없습니다. "
            "더 높은 정밀도가 필요하면 가중치를 ulong으로 변경하세요.");
    }
    // Four places give 10000, and the default 0.01 % of that allows an error of 1. For two places
    // the error truncates to 0, so the total must be exact.
    for (int place = 0; place < decimalPoint; ++place) _maximum *= 10;
    _allowedError =
        TruncateToInt<std::uint32_t>(allowedErrorPercent.value_or(0.01) * static_cast<double>(_maximum) / 100);
}

void ProbabilityTarget::RequireRoomFor(std::uint64_t total, std::uint32_t weight) const {
    // Only the upper side is checked, as a table still being filled may be short.
    if (total + weight <= _maximum + _allowedError) return;
    throw InvalidOperationError(
        fmt::format("아이템 추가 시 최대 확률을 초과합니다. 현재: {}, 추가: {}, 최대: {}, 허용 오차: {}", total, weight,
                    _maximum, _allowedError));
}

void ProbabilityTarget::RequireReached(std::uint64_t total) const {
    // Larger minus smaller, since an unsigned difference would wrap round below zero.
    const std::uint64_t difference = std::max(total, _maximum) - std::min(total, _maximum);
    if (difference <= _allowedError) return;
    throw InvalidOperationError(fmt::format("확률 총합 검증 실패. 예상: {} ± {}, 실제: {} (차이: {})", _maximum,
                                            _allowedError, total, difference));
}

std::uint64_t NextUInt64Below(Random& random, std::uint64_t bound) {
    constexpr int MaxAttempts = 1024;
    if (bound == 0) throw OutOfRangeError("maxValue");

    // Without the values below the threshold, what is left divides evenly by the bound.
    const std::uint64_t threshold = (0 - bound) % bound;
    std::uint64_t value = 0;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        value = random.NextBits();
        // For a bound of 10 the threshold is 6, the remainder of 2^64. Values 0 to 5 are drawn
        // again, and each result is then equally likely.
        if (value >= threshold) return value % bound;
    }
    throw InvalidOperationError(
        fmt::format("유효한 랜덤 값을 생성하지 못했습니다. maxValue={}, threshold={}, lastValue={}, attempts={}", bound,
                    threshold, value, MaxAttempts));
}

}  // namespace qm
