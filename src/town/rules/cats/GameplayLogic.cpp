/*
 * Keeps the rule objects for the town's cats in one process-wide state and makes each when it is
 * first asked for. Initialize must run for the play rules to follow the save: their accessor makes
 * the object but does not start it.
 */
#include "town/rules/cats/GameplayLogic.h"

#include <optional>

#include "core/ProcessState.h"
#include "town/rules/cats/CatPlayActionLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"

namespace qm {
namespace {

struct CatRules {
    std::optional<CatSpawnLogic> CatSpawn;
    std::optional<CatPlayActionLogic> CatPlayAction;
};

ProcessState<CatRules> Rules;

template <class Logic>
Logic& MadeOnFirstUse(std::optional<Logic>& logic) {
    return logic ? *logic : logic.emplace();
}

}  // namespace

void GameplayLogic::Initialize() {
    CatSpawn();
    CatPlayAction().Initialize();
}

void GameplayLogic::Dispose() {
    Rules.Reset();
}

CatSpawnLogic& GameplayLogic::CatSpawn() {
    return MadeOnFirstUse(Rules->CatSpawn);
}

CatPlayActionLogic& GameplayLogic::CatPlayAction() {
    return MadeOnFirstUse(Rules->CatPlayAction);
}

}  // namespace qm
