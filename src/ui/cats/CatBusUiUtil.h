#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/Handle.h"

namespace qm {

class UICatSpine;
struct CatSaveRecord;

enum class CatBusCatAppearance { OwnCostumes, BusUniform };

/// What the screens that show the cat bus's passengers have in common.
namespace CatBusUiUtil {

inline constexpr std::array BusUniformSkinIds{1041, 2041, 3041};
inline constexpr std::string_view BehaviorSitAnimation = "behavior@sit_loop";
inline constexpr std::string_view BehaviorStruggleAnimation = "behavior@struggle_loop";

/// Empty for no cat.
std::string ResolveCatName(const CatSaveRecord* cat);
/// Shows the cat blinking and wagging, or switches the view off when there is none.
bool ApplyCatGraphic(const Handle<UICatSpine>& view, const CatSaveRecord* cat, CatBusCatAppearance appearance,
                     std::string_view behaviorAnimation = BehaviorSitAnimation);
/// Brings the first of the missing cats home, if it is that one, and queues its reunion.
bool TryRescueMissingCat(const std::string& expectedCatInstanceId);

}  // namespace CatBusUiUtil
}  // namespace qm
