/*
 * Turns a punch or a shake into a list of shrinking turning points and finds the offset between
 * two of them for a given progress. Both builders go on from the zero already in `_turns` and
 * close with another, so the offset starts and ends at rest.
 */
#include "engine/tween/Wobble.h"

#include "core/ProcessState.h"
#include "core/Random.h"
#include "engine/tween/Easing.h"

namespace qm {
namespace {

/// Apart from the game's, so that a shake changes nobody's luck.
struct ShakeChance {
    Random Source{1};
};
ProcessState<ShakeChance> Chance;

int SwingCount(float duration, int vibrato) {
    // Two swings are the least that go out and come back. At a vibrato of 10, half a second gives
    // 5 swings.
    return Clamp(TruncateToInt(duration * vibrato), 2, 1000);
}

}  // namespace

Wobble Wobble::Punch(Vec3 punch, float duration, int vibrato, float elasticity) {
    Wobble wobble;
    const int swings = SwingCount(duration, vibrato);
    for (int i = 0; i < swings - 1; ++i) {
        // With 5 swings this runs 1, 0.8, 0.6, 0.4. At an elasticity of 0.5 the second turn lies
        // at -0.4 of the punch.
        const float left = 1 - static_cast<float>(i) / swings;
        wobble._turns.push_back(punch * left * (i % 2 == 0 ? 1 : -Clamp01(elasticity)));
    }
    wobble._turns.emplace_back(0);
    return wobble;
}

Wobble Wobble::Shake(Vec2 strength, float duration, int vibrato, float randomness) {
    Wobble wobble;
    const int swings = SwingCount(duration, vibrato);
    const float reach = std::max(std::abs(strength.x), std::abs(strength.y));
    float angle = Chance->Source.Range(0.f, 360.f);
    for (int i = 0; i < swings - 1; ++i) {
        const float left = 1 - static_cast<float>(i) / swings;
        // Multiplying by `strength` keeps an axis without strength still; normalizing then leaves
        // the length to `reach` and `left`.
        wobble._turns.emplace_back(Normalized(Rotated({1, 0}, angle) * strength) * reach * left, 0);
        angle += 180 + Chance->Source.Range(-randomness, randomness);
    }
    wobble._turns.emplace_back(0);
    return wobble;
}

Vec3 Wobble::At(float progress) const {
    const int swings = static_cast<int>(_turns.size()) - 1;
    // Swing n takes n shares of the time.
    float shares = Clamp01(progress) * (swings * (swings + 1) / 2);
    int swing = 1;
    // Four swings make 10 shares. Progress 0.5 gives 5; less 1 and 2 that leaves 2 of the third
    // swing's 3.
    for (; swing < swings && shares > swing; ++swing) shares -= swing;
    return LerpUnclamped(_turns[swing - 1], _turns[swing], Eased(Easing::OutQuad, shares / swing));
}

}  // namespace qm
