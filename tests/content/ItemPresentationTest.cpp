#include "content/TableReferences.h"
#include "logic/items/AcquisitionPathLogic.h"
#include "logic/items/GameItemLogic.h"

namespace qm {
namespace {

using ItemPresentation = ContentTest;

TEST_F(ItemPresentation, WhateverATableHandsOutHasANameAndSaysWhereItComesFrom) {
    for (const auto& [item, source] : ItemOffers()) {
        SCOPED_TRACE(fmt::format("{} {} from {}", item.Type, item.Index, source));
        EXPECT_NE(GameItemLogic::GetDisplayName(item), "");
        for (const AcquisitionPathDisplay& place : AcquisitionPathLogic::GetDisplays(item.Type, item.Index)) {
            EXPECT_TRUE(place.Icon) << place.Label;
            EXPECT_EQ(place.Label.find("{["), std::string::npos) << place.Label;
        }
    }
}

}  // namespace
}  // namespace qm
