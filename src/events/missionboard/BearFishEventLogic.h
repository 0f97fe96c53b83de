#pragma once

#include "events/missionboard/MissionBoardLogic.h"

namespace qm {

/// The bear's mission board, on which each claimed mission is a fish in his box.
class BearFishEventLogic final : public MissionBoardLogic<BearFishMissionType, BearFishSaveRecord> {
public:
    static constexpr int EventIndex = LiveOpsEventIds::BearFish;

    BearFishEventLogic() : MissionBoardLogic(EventIndex) {}

private:
    BoardTables Tables() const override;
};

}  // namespace qm
