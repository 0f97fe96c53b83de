#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;
class PeddlerShopCell;
struct PeddlerPoolData;

/// The peddler's counter at the top of the shop: this round's wares, the time until the next, and a way to skip it.
class PeddlerShopSection final : public Component {
public:
    /// Lays out the current round.
    void Bind();
    void RefreshCells();
    bool HasTutorialFreeEntry() const;

private:
    static constexpr float TimerRefreshIntervalSeconds = 1;

    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void Update() override;

    void Spawn(const PeddlerPoolData* entry);
    void RefreshRemainTime();
    void RefreshRefreshButton();
    void OnRefreshButtonClicked();
    Task<> RefreshRotationAsync();

    Handle<SceneObject> _coinCellContainer;
    Handle<PeddlerShopCell> _coinCellTemplate;
    Handle<Label> _remainTimeText;
    Handle<Button> _refreshButton;
    Handle<Label> _refreshCostText;

    std::vector<Handle<PeddlerShopCell>> _spawnedCoinCells;
    std::optional<std::string> _boundRoundKey;
    float _timerRefreshElapsed = 0;
};

}  // namespace qm
