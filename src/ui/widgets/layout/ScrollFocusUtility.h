#pragma once

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class ScrollView;
class UIRect;

/// Brings one cell of a vertical list into view. The list's content has its pivot at the top.
class ScrollFocusUtility {
public:
    static constexpr float DefaultDurationSec = 0.5f;

    static Handle<ScrollView> FindScrollRect(ObjectRef cellRoot);
    /// Jumps to the top, then glides to the target. A touch stops it where it is.
    static Task<> FocusAsync(Handle<ScrollView> scrollRect, Handle<UIRect> target, CancellationToken token = {},
                             float durationSec = DefaultDurationSec);
    /// The vertical position, 1 being the top, that puts the target's pivot nearest the middle of the viewport.
    static float CalculateNormalizedPosition(const Handle<ScrollView>& scrollRect, const Handle<UIRect>& target);
};

}  // namespace qm
