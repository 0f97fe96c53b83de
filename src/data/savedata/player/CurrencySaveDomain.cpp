/*
 * Adds up the gem counts, repairs loaded balances and maps flower colors to their fields.
 */
#include "data/savedata/player/CurrencySaveDomain.h"

#include "core/Error.h"
#include "core/Math.h"
#include "data/savedata/RecordUtils.h"

namespace qm {

int CurrencySaveDomain::Gem() const {
    return SaturatingAdd(_paidGem, _freeGem);
}

void CurrencySaveDomain::FoldLegacyGemIntoFreeGem() {
    // The exchange empties the old count, so a repeat adds nothing: 20 free and 50 old gems give
    // 70, then stay 70.
    _freeGem = SaturatingAdd(_freeGem, std::exchange(_legacyGem, 0));
}

void CurrencySaveDomain::InitializeRuntimeState() {
    // Folding comes first, so that a negative sum is still raised to 0.
    FoldLegacyGemIntoFreeGem();
    RaiseToZero(_coin, _paidGem, _freeGem, _peddlerCoin, _adSkipTicket, _paint, _flowerRed, _flowerYellow, _flowerBlue);
}

int CurrencySaveDomain::* CurrencySaveDomain::FlowerField(FlowerColor color) {
    switch (color) {
        case FlowerColor::Red: return &CurrencySaveDomain::_flowerRed;
        case FlowerColor::Yellow: return &CurrencySaveDomain::_flowerYellow;
        case FlowerColor::Blue: return &CurrencySaveDomain::_flowerBlue;
    }
    throw OutOfRangeError("color");
}

}  // namespace qm
