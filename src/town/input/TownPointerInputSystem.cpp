/*
 * Each frame turns the first touch into a down, move or up event for the town. A touch refused at
 * its start has its finger id put in `_ignoredTouchPointerIds`, which silences the rest of that
 * gesture until the finger lifts.
 */
#include "town/input/TownPointerInputSystem.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "ui/stack/UIManager.h"

namespace qm {

bool IsTownBlockedByCorePlay() {
    // Without a `UIManager` there is no window stack to ask, and the town counts as free.
    if (!UIManager::HasInstance()) return false;
    const auto windows = UIManager::Instance();
    return std::ranges::any_of(WindowIds::TownReplacingWindows,
                               [&](const char* id) { return windows->IsWindowInStack(id); });
}

QM_COMPONENT(TownPointerInputSystem);

void TownPointerInputSystem::Bind(Fields& fields) {
    fields.Value("_ignoreWhenPointerOverUi", _ignoreWhenPointerOverUi);
}

void TownPointerInputSystem::Update() {
    if (Input::Touches().empty()) return;
    const Touch touch = Input::Touches().front();
    const bool hasBegun = touch.Phase == TouchPhase::Began;
    if (hasBegun) {
        const auto over = _ignoreWhenPointerOverUi ? UIRaycast::Topmost(touch.Position) : std::nullopt;
        if (!PointerDispatch::TakesPress(touch)) {
            // A card or a mode has only just gone, or a window that the player asked for is on its way: the press was
            // meant for that.
            Log::Debug("[TownPointerInputSystem] pressed while the town takes no input");
            _ignoredTouchPointerIds.insert(touch.FingerId);
        } else if (over) {
            Log::Debug("[TownPointerInputSystem] pressed on {}, not on the town", over->Object->Name());
            _ignoredTouchPointerIds.insert(touch.FingerId);
        }
    }
    // This comes after the checks above, so a refused press is itself held back, not just the
    // moves that follow.
    if (!_ignoredTouchPointerIds.contains(touch.FingerId)) {
        (hasBegun ? OnPointerDown : touch.IsDown() ? OnPointerMove : OnPointerUp).Raise(touch.Position, touch.FingerId);
    } else if (!touch.IsDown()) {
        // The id is forgotten at the release, since a later finger may be given the same one.
        _ignoredTouchPointerIds.erase(touch.FingerId);
    }
}

}  // namespace qm
