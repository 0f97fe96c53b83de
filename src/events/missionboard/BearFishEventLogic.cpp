/*
 * Supplies the bear board's missions, stages, final reward and bonus to MissionBoardLogic, which
 * holds the rules; every mission stays visible here.
 */
#include "events/missionboard/BearFishEventLogic.h"

#include "data/gamedata/GameDataContainer.h"

namespace qm {

QM_RULE_OBJECT(BearFishEventLogic, BearFish);

BearFishEventLogic::BoardTables BearFishEventLogic::Tables() const {
    return {GameDataContainer::BearFishMissionsByStage(), GameDataContainer::BearFishStagesByStage(),
            GameDataContainer::BearFishFinalReward(), GameDataContainer::BearFishBonus()};
}

}  // namespace qm
