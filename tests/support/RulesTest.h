#pragma once

#include <utility>

#include "logic/GameLogic.h"
#include "support/SaveTest.h"

namespace qm {

/// A running engine with the shipped tables, a new player's save and the rule objects started.
class RulesTest : public SaveTest {
protected:
    /// With some of the tables replaced: see LoadTables.
    explicit RulesTest(TableTexts replacedTables = {}) : SaveTest(std::move(replacedTables)) {
        GameLogic::Initialize();
    }
    ~RulesTest() override { GameLogic::Dispose(); }
};

}  // namespace qm
