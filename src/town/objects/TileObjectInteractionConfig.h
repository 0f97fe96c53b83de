#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

QM_ENUM(InteractionFacingDirection, Random, Left, Right);
QM_ENUM(InteractionSortingMode, Front, Behind, WorldYSorter, OrderInLayer);

/// How a cat is shown while it uses a seat.
struct SeatSettings {
    InteractionFacingDirection ForcedFacingDirection = InteractionFacingDirection::Random;
    InteractionSortingMode SortingMode = InteractionSortingMode::Front;
    /// In the mode of that name, what is added to the object's sorting order.
    int OrderInLayer = 0;
    /// When there are any, these clips replace those of the object's row.
    std::vector<std::string> SlotAnimationList;
};

/// Among cats on seats of one sorting order, the sorting depth of the one at this seat: the higher a seat, the deeper
/// it lies and the earlier its cat is drawn, so that the cat in front stays whole.
inline float SeatSortingDepth(Vec3 seat) {
    return seat.y;
}

/// On a seat's marker, the settings of that seat; elsewhere in an object, those of the seats that have none.
class TileObjectInteractionConfig final : public Component, public SeatSettings {
    void Bind(Fields& fields) override;
};

/// Makes a skeletal object one that a cat rides.
class TileObjectSkeletalInteractionConfig final : public Component {
public:
    static constexpr std::string_view DefaultCatBoneName = "transform";
    static constexpr std::string_view DefaultInteractionAnimationName = "tile_object@action_loop";

    std::string CatBoneName{DefaultCatBoneName};
    std::string InteractionAnimationName{DefaultInteractionAnimationName};
    bool LoopInteractionAnimation = true;

private:
    void Bind(Fields& fields) override;
};

}  // namespace qm
