#pragma once

#include "town/facilities/TileObjectRegionPresetBehavior.h"

namespace qm {

/// The swan pond. While a win streak runs two swans swim on it and cats keep away; its bubble offers a streak or shows
/// how long the running one lasts, and opens it. A tap on the water does nothing.
class TileObject4000WinStreakBehavior final : public TileObjectRegionPresetBehavior {
public:
    static constexpr double ExpireCheckIntervalSeconds = 1;

    TileObject4000WinStreakBehavior();

    bool AreSwansActive() const { return _areSwansActive; }

private:
    void Bind(Fields& fields) override;
    void OnDisable() override;
    /// The end of a streak is seen within a second, whatever the game's time scale.
    void Update() override;
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnBubbleClicked() override;

    void SetSwansActive(bool isActive);

    Handle<SceneObject> _motherSwanObject;
    Handle<SceneObject> _babySwanObject;
    bool _areSwansActive = false;
    double _nextExpireCheckTime = 0;
};

}  // namespace qm
