#pragma once

#include <set>

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

/// Whether a window is open that shows a scene of its own over the town, which then takes no input.
bool IsTownBlockedByCorePlay();

/// Reports the first finger, by its screen position and id. A gesture that begins on the interface is dropped whole.
class TownPointerInputSystem final : public Component {
public:
    Event<Vec2, int> OnPointerDown;
    /// Every frame that it is down, moved or not.
    Event<Vec2, int> OnPointerMove;
    Event<Vec2, int> OnPointerUp;

private:
    void Bind(Fields& fields) override;
    void OnDisable() override { _ignoredTouchPointerIds.clear(); }
    void Update() override;

    bool _ignoreWhenPointerOverUi = true;
    std::set<int> _ignoredTouchPointerIds;
};

}  // namespace qm
