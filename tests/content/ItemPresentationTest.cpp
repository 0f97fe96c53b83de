#include <set>

#include "content/TableReferences.h"
#include "core/text/Strings.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/PeddlerData.h"
#include "engine/text/Localization.h"
#include "logic/items/AcquisitionPathLogic.h"
#include "logic/items/GameItemLogic.h"
#include "ui/text/ScriptLocalization.h"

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

/// The peddler's guide tells the player what his finds cost: it names each currency his stock is priced in, in any
/// case, since a sentence may write a name in lower case.
TEST_F(ItemPresentation, ThePeddlersGuideNamesEveryCurrencyHisFindsCostInEveryLanguage) {
    std::set<GameItemType> currencies;
    for (const auto& [index, row] : GameDataContainer::PeddlerPoolByIndex()) currencies.insert(row.PriceType);
    ASSERT_GT(currencies.size(), 1u);
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        const std::string guide = ToLower(Localize("UI/Peddler/Guide/Shop"));
        for (const GameItemType currency : currencies) {
            const std::string name = ToLower(Localize(fmt::format("GameItem/{}", currency)));
            EXPECT_TRUE(ContainsText(guide, name)) << language << ": " << name << " in " << guide;
        }
    }
    Localization::SetLanguage(Localization::English);
}

}  // namespace
}  // namespace qm
