#pragma once

#include <optional>

#include "core/Event.h"
#include "core/Math.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"

namespace qm {

class NavSurface;
class TownTilemapSystem;
class TownUnlockRegionBubbleSpawner;

class ITownRegionTutorial {
public:
    /// Points at a region's bubble, if it has one.
    virtual void SetRegionTutorialIndicatorActive(int regionIndex, bool isActive) = 0;

protected:
    ~ITownRegionTutorial() = default;
};

class ITownBoughtLand {
public:
    /// Whether land just bought is still being shown, so that nothing else takes the camera from it yet.
    virtual bool IsShowingBoughtLand() const = 0;

protected:
    ~ITownBoughtLand() = default;
};

/// Uncovers the regions that the town owns, and runs a purchase from the tap on the bubble to the fanfare.
class TownRegionController final : public Component, public ITownRegionTutorial, public ITownBoughtLand {
public:
    Event<int> OnRegionUnlocked;

    /// Whoever calls this before the first frame builds the navigation mesh, once the objects stand.
    void EnsureInitialized();
    /// Presents an unlock that the save already holds.
    void UnlockRegion(int regionIndex);
    void SetRegionTutorialIndicatorActive(int regionIndex, bool isActive) override;
    bool IsShowingBoughtLand() const override { return _boughtLandShowing.IsRunning(); }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    Task<> ShowUnlockConfirmAsync(int regionIndex);
    Task<> CloseConfirmAndExecuteUnlock();
    void ForgetOffer() { _offeredRegionIndex.reset(); }
    void ExecuteUnlock(int regionIndex);
    Routine ShowBoughtLand(Vec2 center, Vec2 size);

    Handle<TownTilemapSystem> _tilemapSystem;
    Handle<NavSurface> _surface2D;
    Handle<TownUnlockRegionBubbleSpawner> _unlockRegionBubbleSpawner;

    bool _isInitialized = false;
    /// Only while the dialog is opening.
    bool _isConfirmPopupOpen = false;
    /// Until the player has answered.
    std::optional<int> _offeredRegionIndex;
    Routine _boughtLandShowing;
};

}  // namespace qm
