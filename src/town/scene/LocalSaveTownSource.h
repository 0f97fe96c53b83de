#pragma once

#include "town/scene/ITownRenderSource.h"

namespace qm {

/// The player's own town, read from the live save at each call.
class LocalSaveTownSource final : public ITownRenderSource {
public:
    TownSourceKind Kind() const override { return TownSourceKind::Live; }
    TownProfileView Profile() const override;
    std::vector<TownTilePlacement> PlacedTiles() const override;
    std::vector<int> UnlockedRegions() const override;
    std::vector<TownCatView> Cats() const override;
};

}  // namespace qm
