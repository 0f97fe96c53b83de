#include "engine/canvas/UIRect.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/layout/LayoutStats.h"
#include "engine/canvas/pointer/PressRule.h"

namespace qm {
namespace {

struct LayoutQueue {
    std::vector<Handle<UIRect>> Waiting;
    bool IsSolving = false;
    std::uint64_t SolvedCount = 0;
};

ProcessState<LayoutQueue> queue;

/// A layout speaks for its whole object: an image beside it is only its background.
template <class Measure>
float MeasureContent(const UIRect::Parts& parts, const LayoutGroup* layout, Measure measure) {
    if (layout) return measure(*layout);
    float largest = 0;
    for (const ILayoutContent* content : parts.Contents) {
        if (content != parts.Layout) largest = std::max(largest, measure(*content));
    }
    return largest;
}

}  // namespace

std::uint64_t LayoutStats::SolvedCount() {
    return queue->SolvedCount;
}

void UIRect::SetFitsContent(int axis) {
    if (FitsContent(axis) || IsStretched(axis)) return;
    _sizing[axis] = {};
    InvalidatePlace();
}

float UIRect::PreferredWidth() const {
    if (!MeasuresContent(AxisX)) return Limited(AxisX, _sizing[AxisX].Delta);
    const auto measure = [](const ILayoutContent& content) { return content.PreferredWidth(); };
    return Limited(AxisX, MeasureContent(OwnParts(), EnabledLayout(), measure));
}

float UIRect::PreferredHeight(float width) const {
    if (!MeasuresContent(AxisY)) return Limited(AxisY, _sizing[AxisY].Delta);
    const auto measure = [width](const ILayoutContent& content) { return content.PreferredHeight(width); };
    return Limited(AxisY, MeasureContent(OwnParts(), EnabledLayout(), measure));
}

float UIRect::Limited(int axis, float length) const {
    const LayoutElement* element = OwnParts().Element;
    return element ? element->Limit(axis, length) : length;
}

void UIRect::InvalidateLayout() {
    if (!_isLoaded) return;
    if (MeasuresContent(AxisX) || MeasuresContent(AxisY)) return InvalidatePlace();
    if (EnabledLayout()) QueueLayout();
}

void UIRect::InvalidatePlace() {
    // The parent comes first in the queue, so that this one is solved once, at its final size.
    if (UIRect* parent = ArrangingParent()) parent->InvalidateLayout();
    QueueLayout();
}

void UIRect::RebuildLayout() {
    if (Object().IsActive()) return RebuildAllLayouts();
    // Nothing is noticed beneath an inactive object, so all of it is measured again.
    for (const auto& rect : Object().GetComponentsInChildren<UIRect>()) {
        rect->Place();
        rect->InvalidatePlace();
    }
    SolveQueue(Inactive::Include);
}

void UIRect::RebuildAllLayouts() {
    SolveQueue(Inactive::Skip);
}

void UIRect::LayOut(const Rect& area) {
    const Rect was{_rect.Min + _placedAt, _rect.Max + _placedAt};
    _laidOutSize = {area.Width(), area.Height()};
    PlaceAt(area.Min + area.Size() * Pivot() - AnchorPoint());
    // Moved into another's place, as a row that slides up when the one above it goes: a tap aimed at what stood there
    // must not reach it. A nudge, as from a label that grew beside it, leaves it as it stood. A scroll moves the
    // content that holds the rows, not the rows within it, and renews nothing.
    if (!was.IsEmpty() && !was.Contains(area.Center())) PressRule::Renew(Object());
}

LayoutGroup* UIRect::EnabledLayout() const {
    LayoutGroup* layout = OwnParts().Layout;
    return layout && layout->IsEnabled() ? layout : nullptr;
}

UIRect* UIRect::ArrangingParent() const {
    const SceneObject* parent = Object().ParentPointer();
    UIRect* rect = parent ? Of(*parent) : nullptr;
    return rect && rect->EnabledLayout() && !LayoutElement::Floats(*this) ? rect : nullptr;
}

void UIRect::QueueLayout() {
    if (!std::exchange(_isQueued, true)) queue->Waiting.emplace_back(this);
}

void UIRect::SolveQueue(Inactive inactive) {
    if (queue->Waiting.empty() || std::exchange(queue->IsSolving, true)) return;
    // Solving one rectangle resizes others, which join the end of the queue.
    for (size_t i = 0; i < queue->Waiting.size(); ++i) {
        UIRect* rect = queue->Waiting[i].Get();
        if (!rect) continue;
        if (inactive == Inactive::Include || rect->Object().IsActive()) {
            ++queue->SolvedCount;
            Guarded([rect] { rect->SolveLayout(); });
        }
        rect->_isQueued = false;
    }
    queue->Waiting.clear();
    queue->IsSolving = false;
}

void UIRect::SolveLayout() {
    if (!ArrangingParent()) {
        _laidOutSize = {};
        if (FitsContent(AxisX)) _laidOutSize[AxisX] = PreferredWidth();
        const float width = _laidOutSize[AxisX].value_or(AnchorArea().Width() + _sizing[AxisX].Delta);
        if (FitsContent(AxisY)) _laidOutSize[AxisY] = PreferredHeight(width);
        Place();
    }
    if (LayoutGroup* layout = EnabledLayout()) layout->Arrange();
}

}  // namespace qm
