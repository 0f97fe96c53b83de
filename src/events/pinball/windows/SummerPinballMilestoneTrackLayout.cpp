/*
 * Turns the slider's fill span into horizontal anchors and gives a cell, its tail and its
 * threshold text the same one, so the three share a column. The pass runs on enabling and again in
 * LateUpdate, and ends early without cells, without a usable span or when nothing has moved. The
 * last span and width carry over between passes, and OnEnable drops them to force a full one.
 */
#include "events/pinball/windows/SummerPinballMilestoneTrackLayout.h"

#include <cmath>
#include <limits>

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

// The tolerance is 1e-5 up to a magnitude of 1 and grows with the larger value beyond that: around
// 1000 it is 0.01.
bool NearlyEqual(float a, float b) {
    return std::abs(a - b) <= 1e-5f * std::max({1.f, std::abs(a), std::abs(b)});
}

/// The slider's fill area: the parent of its "Fill", or the slider itself.
const UIRect* FillArea(const Slider& slider) {
    for (const auto& rect : slider.Object().GetComponentsInChildren<UIRect>(Inactive::Include)) {
        if (rect->Object().Name() == "Fill") {
            const UIRect* parent = rect->ParentRect();
            return parent ? parent : UIRect::Of(slider.Object());
        }
    }
    return UIRect::Of(slider.Object());
}

}  // namespace

QM_COMPONENT(SummerPinballMilestoneTrackLayout);

void SummerPinballMilestoneTrackLayout::Bind(Fields& fields) {
    fields.Optional("_shotProgressSlider", _shotProgressSlider);
    fields.Optional("_milestoneCells", _milestoneCells);
    fields.Optional("_tails", _tails);
    fields.Optional("_thresholdTexts", _thresholdTexts);
}

UIRect* SummerPinballMilestoneTrackLayout::SelfRect() {
    if (!_selfRect) _selfRect = UIRect::Of(Object());
    return _selfRect;
}

void SummerPinballMilestoneTrackLayout::OnEnable() {
    _hasLastLayout = false;
    ApplyLayout();
}

std::optional<std::pair<float, float>> SummerPinballMilestoneTrackLayout::TryGetFillSpan() {
    UIRect* self = SelfRect();
    if (!_shotProgressSlider || !self) return std::nullopt;
    const UIRect* area = FillArea(*_shotProgressSlider);
    if (!area) return std::nullopt;
    const Rect span = area->BoundsIn(Object());
    // The negated comparison refuses a NaN edge as well as an empty or reversed span.
    if (!(span.Max.x > span.Min.x)) return std::nullopt;
    return std::pair{span.Min.x, span.Max.x};
}

void SummerPinballMilestoneTrackLayout::ApplyLayout() {
    if (_milestoneCells.empty()) return;
    const auto span = TryGetFillSpan();
    if (!span) return;
    UIRect* self = SelfRect();
    const float width = self->Width();
    if (!(width > std::numeric_limits<float>::min())) return;
    if (_hasLastLayout && NearlyEqual(span->first, _lastFillSpan.first) &&
        NearlyEqual(span->second, _lastFillSpan.second) && NearlyEqual(width, _lastGroupWidth)) {
        return;
    }
    _hasLastLayout = true;
    _lastFillSpan = *span;
    _lastGroupWidth = width;
    const float left = self->LocalRect().Min.x;
    const int count = static_cast<int>(_milestoneCells.size());
    for (int i = 0; i < count; ++i) {
        // With four cells, a span from -100 to 300 and a rectangle whose left edge is -200 and
        // width 500, the first cell gets x = -100 + 400 * 0.25 = 0 and anchor (0 + 200) / 500 =
        // 0.4.
        const float x =
            span->first + (span->second - span->first) * Clamp01(static_cast<float>(i + 1) / static_cast<float>(count));
        const float anchorX = (x - left) / width;
        ApplyAnchorX(_milestoneCells, i, anchorX);
        ApplyAnchorX(_tails, i, anchorX);
        ApplyAnchorX(_thresholdTexts, i, anchorX);
    }
}

void SummerPinballMilestoneTrackLayout::ApplyAnchorX(std::span<const Handle<UIRect>> rects, int index, float anchorX) {
    // The tails and texts may be fewer than the cells, or have empty entries; those are skipped.
    if (index < 0 || index >= static_cast<int>(rects.size()) || !rects[static_cast<size_t>(index)]) return;
    UIRect& rect = *rects[static_cast<size_t>(index)];
    const Vec2 low = rect.AnchorMin(), high = rect.AnchorMax();
    const Vec2 anchored = rect.AnchoredPosition();
    if (NearlyEqual(low.x, anchorX) && NearlyEqual(high.x, anchorX) && NearlyEqual(anchored.x, 0)) return;
    rect.SetAnchors({anchorX, low.y}, {anchorX, high.y});
    rect.SetAnchoredPosition({0, anchored.y});
}

}  // namespace qm
