/*
 * Works out how much of each tile object theme the player has collected, from the theme tables and
 * the save's record of objects ever owned. GetCompleteThemeSummary goes through the themes, and
 * GetThemeOwnState reduces each to two counts that DeriveThemeOwnState turns into a state.
 * CalculateThemeCellBounds stands apart and measures a layout from its placements and footprints.
 */
#include "logic/items/CodexLogic.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

QM_RULE_OBJECT(CodexLogic, Codex);

CodexThemeOwnState CodexLogic::DeriveThemeOwnState(int memberCount, int ownedCount) {
    // A theme without members is None, so it adds to the total of the summary but never to its
    // complete count.
    if (memberCount < 1 || ownedCount < 1) return CodexThemeOwnState::None;
    return ownedCount < memberCount ? CodexThemeOwnState::Partial : CodexThemeOwnState::Complete;
}

ThemeCellBounds CodexLogic::CalculateThemeCellBounds(std::span<const TileObjectThemeMemberData> placements,
                                                     const FootprintResolver& footprintOf) {
    if (placements.empty() || !footprintOf) return {};
    // Starting from the opposite extremes lets the first member set both corners.
    Vec2Int min(std::numeric_limits<int>::max());
    Vec2Int max(std::numeric_limits<int>::min());
    for (const auto& member : placements) {
        const Vec2Int cell(member.GridX, member.GridY);
        min = glm::min(min, cell);
        // The far corner is exclusive: a lone 2x1 object at (3, 4) reaches (5, 5), which gives
        // width 2 and height 1. A footprint side below 1 counts as one cell.
        max = glm::max(max, cell + glm::max(footprintOf(member.TileObjectId, member.IsFlipped), 1));
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

std::vector<int> CodexLogic::GetThemeIndices() const {
    if (!GameDataContainer::IsInitialized()) {
        Log::Error(
            "[CodexLogic] 테마 레지스트리가 초기화되지 않았습니다 — GameDataContainer.Initialize() 이후에 호출해야 "
            "합니다.");
    }
    auto indices = GameDataContainer::TileObjectThemesByIndex().Keys();
    std::ranges::sort(indices);
    return indices;
}

int CodexLogic::CountThemeMembers(int themeIndex) const {
    return static_cast<int>(GameDataContainer::GetThemeMemberCounts(themeIndex).size());
}

// Goes over the same list as CountThemeMembers, so the owned count can't exceed the member count.
int CodexLogic::CountOwnedThemeMembers(const PlayerSaveData& save, int themeIndex) const {
    const auto isOwned = [&](const auto& member) { return IsTileObjectOwned(save, member.TileObject->Index); };
    return static_cast<int>(std::ranges::count_if(GameDataContainer::GetThemeMemberCounts(themeIndex), isOwned));
}

bool CodexLogic::IsTileObjectOwned(const PlayerSaveData& save, int tileObjectId) const {
    return save.Town().HasOwnTileObjectAtLeastOnce(tileObjectId);
}

CodexThemeOwnState CodexLogic::GetThemeOwnState(const PlayerSaveData& save, int themeIndex) const {
    return DeriveThemeOwnState(CountThemeMembers(themeIndex), CountOwnedThemeMembers(save, themeIndex));
}

CodexThemeSummary CodexLogic::GetCompleteThemeSummary(const PlayerSaveData& save) const {
    CodexThemeSummary summary;
    for (const int themeIndex : GetThemeIndices()) {
        ++summary.TotalCount;
        if (GetThemeOwnState(save, themeIndex) == CodexThemeOwnState::Complete) ++summary.CompleteCount;
    }
    return summary;
}

}  // namespace qm
