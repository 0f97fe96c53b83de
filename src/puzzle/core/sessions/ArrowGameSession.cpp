/*
 * Hands the parameters of the next session over through a single slot, and keeps the progress of a
 * running one. Progress is a failure count and three sets of arrow ids, which decide the arrows'
 * lasting colours.
 */
#include "puzzle/core/sessions/ArrowGameSession.h"

#include <limits>
#include <utility>

#include "core/ProcessState.h"

namespace qm {
namespace {

ProcessState<std::optional<ArrowSessionParams>> Pending;

}  // namespace

bool ArrowSessionContext::HasPending() {
    return Pending->has_value();
}

void ArrowSessionContext::SetPending(ArrowSessionParams params) {
    *Pending = std::move(params);
}

std::optional<ArrowSessionParams> ArrowSessionContext::TryConsumePending() {
    // Empties the slot while reading it, so the same parameters cannot start two sessions.
    return std::exchange(*Pending, std::nullopt);
}

ArrowGameSession::ArrowGameSession(ArrowSessionParams params, qm::DifficultyType difficultyType,
                                   ArrowGeneratorResult result, int maxLife)
    : _params(std::move(params)), _difficultyType(difficultyType), _result(std::move(result)), _maxLife(maxLife) {}

void ArrowGameSession::ReplaceGeneratedResult(ArrowGeneratorResult result, bool resetProgress) {
    _result = std::move(result);
    if (resetProgress) Reset();
}

int ArrowGameSession::RemainingLife() const {
    return _isInfiniteLife ? std::numeric_limits<int>::max() : _maxLife - _failCount;
}

int ArrowGameSession::RemainingArrowCount() const {
    return static_cast<int>(std::ssize(_result.Arrows) - std::ssize(_removed));
}

std::optional<Color> ArrowGameSession::PersistentColor(int arrowId) const {
    // A hint outranks a failure: an arrow in both sets shows the hint colour.
    if (_hinted.contains(arrowId)) return NatureHintArrowColor;
    if (IsLevel() && _failed.contains(arrowId)) return NatureFailureArrowColor;
    return std::nullopt;
}

void ArrowGameSession::RecordEscape(int arrowId) {
    _removed.insert(arrowId);
    // An arrow that has left must not linger as a hint, or no further one would be offered.
    _failed.erase(arrowId);
    _hinted.erase(arrowId);
}

void ArrowGameSession::RecordCollision(int arrowId) {
    // A negative id still costs a life, but marks no arrow.
    ++_failCount;
    if (arrowId >= 0) _failed.insert(arrowId);
}

void ArrowGameSession::RecordHint(int arrowId) {
    if (arrowId >= 0) _hinted.insert(arrowId);
}

void ArrowGameSession::Reset() {
    _failCount = 0;
    _removed.clear();
    _failed.clear();
    _hinted.clear();
}

}  // namespace qm
