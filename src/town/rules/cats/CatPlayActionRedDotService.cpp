/*
 * Builds one red dot leaf for each toy in the game data and lights those whose entry state is
 * Ticket. The sync reads the ticket rules afresh and only sets counts to 1, so a dot already lit
 * stays lit when its toy's tickets run out.
 */
#include "town/rules/cats/CatPlayActionRedDotService.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "logic/reddot/PathDefinition.h"
#include "town/rules/cats/CatPlayActionLogic.h"
#include "town/rules/cats/GameplayLogic.h"

namespace qm {

std::string CatPlayActionRedDotPath::MakeActionPath(int actionId) {
    return actionId < 1 ? "" : PathDefinition::ConcatenatePaths(CatPlayAction, actionId);
}

RedDotLeaves CatPlayActionRedDotService::Leaves() {
    RedDotLeaves leaves;
    for (const int actionId : GameDataContainer::CatPlayActionsByIndex().Keys())
        leaves.push_back(CatPlayActionRedDotPath::MakeActionPath(actionId));
    return leaves;
}

void CatPlayActionRedDotService::SyncFromTicketState() {
    for (const int actionId : GameDataContainer::CatPlayActionsByIndex().Keys()) {
        // A toy that is locked, exhausted or playable only by watching an ad gets no dot.
        if (GameplayLogic::CatPlayAction().ResolveEntryState(actionId) == CatPlayActionEntryState::Ticket)
            MarkActionUnread(actionId);
    }
}

void CatPlayActionRedDotService::MarkActionUnread(int actionId) {
    SetRuntimeRedDotCount(CatPlayActionRedDotPath::MakeActionPath(actionId), 1);
}

}  // namespace qm
