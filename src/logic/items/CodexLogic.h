#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct TileObjectThemeMemberData;

QM_ENUM(CodexThemeOwnState, None, Partial, Complete);

struct CodexThemeSummary {
    int CompleteCount = 0;
    int TotalCount = 0;
};

/// The cells that a theme's layout covers.
struct ThemeCellBounds {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const ThemeCellBounds&) const = default;
};

/// How far the player has collected each theme. An object once owned stays collected, even if it is sold.
class CodexLogic final : public RuleObject {
public:
    using FootprintResolver = std::function<Vec2Int(int tileObjectId, bool isFlipped)>;

    static CodexThemeOwnState DeriveThemeOwnState(int memberCount, int ownedCount);
    static ThemeCellBounds CalculateThemeCellBounds(std::span<const TileObjectThemeMemberData> placements,
                                                    const FootprintResolver& footprintOf);

    /// Ascending.
    std::vector<int> GetThemeIndices() const;
    /// Kinds of object, not copies.
    int CountThemeMembers(int themeIndex) const;
    int CountOwnedThemeMembers(const PlayerSaveData& save, int themeIndex) const;
    bool IsTileObjectOwned(const PlayerSaveData& save, int tileObjectId) const;
    CodexThemeOwnState GetThemeOwnState(const PlayerSaveData& save, int themeIndex) const;
    CodexThemeSummary GetCompleteThemeSummary(const PlayerSaveData& save) const;
};

}  // namespace qm
