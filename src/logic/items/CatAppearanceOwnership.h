#pragma once

#include <cstdint>

#include "data/types/CatTypes.h"

namespace qm {

/// Which body shapes and tail lengths of one kind of cat the player has.
class CatAppearanceOwnership {
public:
    void Add(CatBodyShape bodyShape, CatTailLength tailLength) {
        _bodyShapeFlags |= BitOf(bodyShape);
        _tailLengthFlags |= BitOf(tailLength);
    }

    bool HasBodyShape(CatBodyShape bodyShape) const { return _bodyShapeFlags & BitOf(bodyShape); }
    bool HasTailLength(CatTailLength tailLength) const { return _tailLengthFlags & BitOf(tailLength); }

private:
    static std::uint32_t BitOf(auto value) { return 1u << (static_cast<std::uint32_t>(value) % 32); }

    std::uint32_t _bodyShapeFlags = 0;
    std::uint32_t _tailLengthFlags = 0;
};

}  // namespace qm
