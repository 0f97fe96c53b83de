/*
 * Finds the list around a cell and scrolls it until the cell is as near the middle as the list
 * allows. The glide waits a frame and forces a layout before it measures its goal, so that freshly
 * built cells have their sizes.
 */
#include "ui/widgets/layout/ScrollFocusUtility.h"

#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/input/Input.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Easing.h"

namespace qm {

Handle<ScrollView> ScrollFocusUtility::FindScrollRect(ObjectRef cellRoot) {
    return cellRoot.Get() ? cellRoot.Get()->GetComponentInParent<ScrollView>(Inactive::Include) : nullptr;
}

Task<> ScrollFocusUtility::FocusAsync(Handle<ScrollView> scrollRect, Handle<UIRect> target, CancellationToken token,
                                      float durationSec) {
    if (!scrollRect || !target) co_return;
    scrollRect->SetVerticalNormalizedPosition(1);
    co_await NextFrame(token);

    Canvas::ForceUpdate();
    // A list or target that was destroyed during the wait gives 1, which ends the task below.
    const float goal = CalculateNormalizedPosition(scrollRect, target);
    if (Approximately(goal, 1)) co_return;

    for (float elapsed = 0; elapsed < durationSec;) {
        if (Input::TouchCount() > 0) co_return;
        elapsed += Time::Delta();
        scrollRect->SetVerticalNormalizedPosition(Lerp(1.f, goal, Eased(Easing::OutCubic, elapsed / durationSec)));
        co_await NextFrame(token);
        if (!scrollRect) co_return;
    }
    // Lands on the exact goal, also for a duration of 0 or less, where the loop never runs.
    scrollRect->SetVerticalNormalizedPosition(goal);
}

float ScrollFocusUtility::CalculateNormalizedPosition(const Handle<ScrollView>& scrollRect,
                                                      const Handle<UIRect>& target) {
    if (!scrollRect || !target || !scrollRect->Content()) return 1;
    const UIRect& content = *scrollRect->Content();
    const float viewHeight = scrollRect->Viewport().Height();
    // Content that fits cannot scroll, and the division below would be by zero or less.
    if (content.Height() <= viewHeight) return 1;

    const Rect bounds = target->BoundsIn(content.Object());
    const float y = bounds.Min.y + bounds.Height() * target->Pivot().y;
    // With a viewport of 400, content of 1000 and y = -500, (-200 + 500) / 600 gives a position of
    // 0.5. Clamping keeps targets near the ends at 1 or 0.
    return 1 - Clamp01((-0.5f * viewHeight - y) / (content.Height() - viewHeight));
}

}  // namespace qm
