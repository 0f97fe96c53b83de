#pragma once

#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "data/types/CatTypes.h"
#include "data/types/PaintColorRef.h"

namespace qm {

QM_ENUM(TownSourceKind, Live, Visit);

struct TownProfileView {
    std::string Nickname;
    std::string NicknameTag;
};

struct TownTilePlacement {
    int TileObjectId = 0;
    Vec3Int Cell{0};
    bool IsFlipped = false;
    int Level = 0;
    PaintColorRef ColorRef;
    /// Empty in a visited town.
    std::string InstanceId;
};

struct TownCatView {
    std::string InstanceId;
    int CatId = 0;
    std::vector<int> EquippedSkinIds;
    CatBodyShape BodyShape = CatBodyShape::Normal;
    CatTailLength TailLength = CatTailLength::Normal;
};

/// What the town scene shows: the player's own town or a visited one. The lists are built anew on each call.
class ITownRenderSource : public Shared {
public:
    virtual TownSourceKind Kind() const = 0;
    bool IsInteractive() const { return Kind() == TownSourceKind::Live; }

    virtual TownProfileView Profile() const = 0;
    virtual std::vector<TownTilePlacement> PlacedTiles() const = 0;
    virtual std::vector<int> UnlockedRegions() const = 0;
    virtual std::vector<TownCatView> Cats() const = 0;
};

}  // namespace qm
