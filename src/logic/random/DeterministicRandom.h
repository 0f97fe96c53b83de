#pragma once

#include <cstdint>

namespace qm {

/// A xorshift generator whose whole state is one word, for simulations that replay from a seed. A copy goes on to give
/// the same values as its original.
class DeterministicRandom {
public:
    constexpr DeterministicRandom() = default;
    constexpr explicit DeterministicRandom(std::uint32_t seed) : _state(seed != 0 ? seed : SeedInPlaceOfZero) {}

    constexpr std::uint32_t State() const { return _state; }

    constexpr std::uint32_t NextUInt() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }

    /// From 0 up to, but not including, 1.
    constexpr float NextFloat() { return static_cast<float>(NextUInt() >> 8) * 0x1p-24f; }
    /// From -1 up to, but not including, 1.
    constexpr float NextSigned() { return NextFloat() * 2 - 1; }
    constexpr float NextRange(float min, float max) { return (max - min) * NextFloat() + min; }

private:
    /// A state of zero would stay zero.
    static constexpr std::uint32_t SeedInPlaceOfZero = 0x9E3779B9;

    std::uint32_t _state = SeedInPlaceOfZero;
};

}  // namespace qm
