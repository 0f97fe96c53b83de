#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/Event.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class PlayerSaveData;
class ResourceCurrencyCell;

/// A row of currency counters that follows the save while it shows. A currency appears once the player has unlocked it.
/// Its template is "Kit/CurrencyBar".
class ResourcePanel final : public Component {
public:
    static constexpr int GemCurrencyVisibleStartLevel = 11;

    static bool ShouldShowGemCurrency(const PlayerSaveData* playerData);

    void Refresh();
    /// Replaces what the currency's plus button does; none brings the default back.
    void SetBuyHandler(GameItemType currencyType, std::function<void()> handler);
    /// Counts so much of a currency out until the guard ends: a prize already in the save that is still on its way to
    /// the counter. Nothing for a currency that the panel does not count.
    ScopeGuard HoldBack(GameItemType currencyType, int amount);

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { _watches.clear(); }

    void EnsureBuilt();
    Handle<ResourceCurrencyCell> FindCell(GameItemType currencyType) const;
    std::function<void()> BuyActionOf(GameItemType currencyType) const;

    std::vector<GameItemType> _currencyTypes{GameItemType::Coin, GameItemType::Gem};
    /// Off where the counters only show what arrives, as over an event's game.
    bool _hasBuyButtons = true;
    Handle<ResourceCurrencyCell> _cellTemplate;

    std::vector<Handle<ResourceCurrencyCell>> _cells;
    std::map<GameItemType, std::function<void()>> _buyHandlers;
    std::vector<Subscription> _watches;
    bool _isBuilt = false;
};

}  // namespace qm
