#pragma once

#include "data/savedata/SaveDomain.h"
#include "data/types/GameItem.h"

namespace qm {

/// The player's purse. What may be earned and spent is for the item rules to say.
class CurrencySaveDomain final : public SaveDomainBase {
public:
    CurrencySaveDomain() : SaveDomainBase(SaveDomain::Currency) {}

    int Coin() const { return _coin; }
    void SetCoin(int value) { SetValue(_coin, value); }
    int PaidGem() const { return _paidGem; }
    void SetPaidGem(int value) { SetValue(_paidGem, value); }
    int FreeGem() const { return _freeGem; }
    void SetFreeGem(int value) { SetValue(_freeGem, value); }
    int PeddlerCoin() const { return _peddlerCoin; }
    void SetPeddlerCoin(int value) { SetValue(_peddlerCoin, value); }
    int AdSkipTicket() const { return _adSkipTicket; }
    void SetAdSkipTicket(int value) { SetValue(_adSkipTicket, value); }
    int Paint() const { return _paint; }
    void SetPaint(int value) { SetValue(_paint, value); }
    int FlowerRed() const { return _flowerRed; }
    void SetFlowerRed(int value) { SetValue(_flowerRed, value); }
    int FlowerYellow() const { return _flowerYellow; }
    void SetFlowerYellow(int value) { SetValue(_flowerYellow, value); }
    int FlowerBlue() const { return _flowerBlue; }
    void SetFlowerBlue(int value) { SetValue(_flowerBlue, value); }

    /// Paid and free gems together: the count that the player sees.
    int Gem() const;

    int GetFlower(FlowerColor color) const { return this->*FlowerField(color); }
    void SetFlower(FlowerColor color, int value) { SetValue(this->*FlowerField(color), value); }

    /// Old saves kept one gem count; those gems are free ones.
    void FoldLegacyGemIntoFreeGem();
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    static int CurrencySaveDomain::* FlowerField(FlowerColor color);

    int _coin = 0;
    int _paidGem = 0;
    int _freeGem = 0;
    int _peddlerCoin = 0;
    int _adSkipTicket = 0;
    int _paint = 0;
    int _flowerRed = 0;
    int _flowerYellow = 0;
    int _flowerBlue = 0;
    int _legacyGem = 0;
};

}  // namespace qm
