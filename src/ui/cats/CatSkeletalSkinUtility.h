#pragma once

#include <span>

#include "data/types/CatTypes.h"

namespace qm {

class Skeleton;

/// Dresses the cat skeleton as one particular cat.
class CatSkeletalSkinUtility {
public:
    /// Merges the kind's skin, its shape and its costumes, later ones winning, and takes off the parts that the
    /// costumes hide. False, with the skeleton unchanged, when there is no such kind.
    static bool ApplyMergedSkin(Skeleton* skeleton, int catId, std::span<const int> equippedSkinIds,
                                CatBodyShape bodyShape, CatTailLength tailLength);
    /// The kind's shape in one colour, with no markings or face: a cat that is still to come. False, with the
    /// skeleton unchanged, when there is no such kind.
    static bool ApplySilhouette(Skeleton* skeleton, int catId);
};

}  // namespace qm
