/*
 * Serves a snapshot taken over at construction, which does not change afterwards; the lists are
 * filtered and capped as they are read.
 */
#pragma once

#include <string_view>
#include <utility>

#include "backend/PublicRecords.h"
#include "town/scene/ITownRenderSource.h"

namespace qm {

/// Another player's town, as they last published it.
class VisitTownSource final : public ITownRenderSource {
public:
    // The position in the snapshot follows, skipped cats included: cat ids 5, 0, 7 give "visit_0"
    // and "visit_2".
    static constexpr std::string_view VisitCatInstanceIdPrefix = "visit_";

    explicit VisitTownSource(VisitDataDto visitData) : _visitData(std::move(visitData)) {}

    TownSourceKind Kind() const override { return TownSourceKind::Visit; }
    TownProfileView Profile() const override { return {_visitData.Nickname, _visitData.NicknameTag}; }
    std::vector<TownTilePlacement> PlacedTiles() const override;
    std::vector<int> UnlockedRegions() const override;
    std::vector<TownCatView> Cats() const override;

private:
    VisitDataDto _visitData;
};

}  // namespace qm
