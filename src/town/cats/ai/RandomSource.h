/*
 * Puts random draws behind an interface, so that a cat's choices can run on any source, including
 * one with a fixed seed.
 */
#pragma once

#include <fmt/format.h>

#include "core/Error.h"
#include "core/Random.h"

namespace qm {

/// Where a cat's whims come from.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;

    /// From 0 up to, but not including, 1.
    virtual double NextDouble() = 0;
    virtual int NextInt(int minInclusive, int maxExclusive) = 0;

    float NextFloat(float minInclusive, float maxInclusive) {
        if (maxInclusive < minInclusive) {
            throw OutOfRangeError(fmt::format("max({0})가 min({1})보다 작을 수 없다.", maxInclusive, minInclusive));
        }
        // Equal bounds return that bound; otherwise the maximum is reached only through rounding.
        return static_cast<float>(minInclusive + NextDouble() * (double{maxInclusive} - minInclusive));
    }
};

class SystemRandomSource final : public IRandomSource {
public:
    // Without a seed, each source takes fresh bits from the shared generator.
    explicit SystemRandomSource(uint64_t seed = Random::Shared().NextBits()) : _random(seed) {}

    double NextDouble() override { return _random.NextDouble(); }
    int NextInt(int minInclusive, int maxExclusive) override { return _random.Range(minInclusive, maxExclusive); }

private:
    Random _random;
};

}  // namespace qm
