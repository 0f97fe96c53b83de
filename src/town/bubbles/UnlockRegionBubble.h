#pragma once

#include <string>

#include "town/bubbles/WorldBubble.h"

namespace qm {

class Label;
class RedDotContainer;
struct RegionData;

/// The currency's icon and the amount.
std::string BuildRegionCostText(const RegionData& region);

/// The price of the region that it floats over.
class UnlockRegionBubble final : public WorldBubbleOf<int> {
public:
    int RegionIndex() const { return _regionIndex; }
    void Bind(int regionIndex);
    void SetTutorialIndicatorActive(bool isActive) { SetActive(_tutorialIndicatorObject, isActive); }

private:
    void Bind(Fields& fields) override;
    int GetClickPayload() const override { return _regionIndex; }
    void OnClicked() override;
    /// Its spawner keeps it whole on a cell of its own block, clear of the screen's buttons.
    bool KeepsItsPlace() const override { return true; }

    Handle<Label> _costText;
    Handle<RedDotContainer> _redDotContainer;
    Handle<SceneObject> _tutorialIndicatorObject;

    int _regionIndex = -1;
};

}  // namespace qm
