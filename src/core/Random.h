#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace qm {

/// A seeded generator (xoshiro256**) with distributions of our own, so a seed means the same on every platform.
class Random {
public:
    /// Any integer will do; a negative one just converts.
    explicit Random(std::uint64_t seed);

    /// The game's common source of chance. Main thread only.
    static Random& Shared();
    /// Makes `Shared` and `NewId` repeatable. Until then both are seeded by the system. The ids take `idSalt` too, so
    /// that runs of one seed that start from different stored data mint different ids.
    static void SeedProcess(std::uint64_t seed, std::uint64_t idSalt = 0);

    std::uint64_t NextBits();
    /// From 0 up to, but not including, the largest int.
    int Next();
    /// From 0 up to, but not including, `end`; 0 when that leaves nothing.
    int Next(int end) { return Range(0, end); }
    /// From `min` up to, but not including, `end`; `min` when that leaves nothing.
    int Range(int min, int end);
    /// Between the two, in either order.
    float Range(float from, float to);
    /// From 0 up to, but not including, 1.
    float Value();
    double NextDouble();
    bool Chance(double probability) { return NextDouble() < probability; }

    /// One item of a list that is not empty.
    template <class List>
    decltype(auto) Pick(List& items) {
        return items[static_cast<std::size_t>(Next(static_cast<int>(std::size(items))))];
    }

    template <class List>
    void Shuffle(List& items) {
        for (int last = static_cast<int>(std::size(items)) - 1; last > 0; --last) {
            std::iter_swap(std::begin(items) + last, std::begin(items) + Next(last + 1));
        }
    }

private:
    std::array<std::uint64_t, 4> _state{};
};

/// A fresh id of 32 lower-case hexadecimal digits. Callable from any thread; it does not disturb `Random::Shared`.
std::string NewId();
/// Bytes from the system's secure source, for nonces and tokens. No seed affects them.
std::string SecureRandomBytes(int count);

}  // namespace qm
