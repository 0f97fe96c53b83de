/*
 * Finds which raycast targets lie under one point of the screen. `Cast` gathers the canvases now
 * on screen, sorts them in painting order and walks each one's graphics, handing every hit to a
 * callback; `All` collects the hits and reverses them, while `Topmost` just keeps the last. The
 * canvas list is shared and refilled at each `Cast`, so a callback must not start another hit
 * test.
 */
#include "engine/canvas/pointer/UIRaycast.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/CanvasWalk.h"
#include "engine/render/view/Camera.h"

namespace qm {
namespace {

struct Target {
    const Canvas* Surface;
    /// Camera depth, layer, order, nearness and turn of enabling: the order of painting.
    std::tuple<float, SortingLayer, int, float, size_t> Rank;
};

/// Kept between calls, so that a hit test allocates nothing.
ProcessState<std::vector<Target>> targets;

bool IsOnScreen(const Canvas& canvas, const Camera* camera) {
    return canvas.IsSeenBy(camera) && (!camera || (camera->IsActiveAndEnabled() && !camera->TargetTexture()));
}

bool Covers(const Graphic& graphic, Vec2 worldPoint) {
    const Affine2 toWorld = graphic.Object().WorldMatrix();
    const Rect area = graphic.HitArea();
    // The upright box around a turned graphic also holds points outside the graphic, so the second
    // test asks in its own space. The first spares a far point the inverse.
    return toWorld.Enclose(area).Contains(worldPoint) && area.Contains(toWorld.Inverse() * worldPoint);
}

/// Reports the hits from back to front.
template <class Callback>
void Cast(Vec2 screenPoint, Callback report) {
    targets->clear();
    for (const Canvas* canvas : Canvas::All()) {
        const Camera* camera = canvas->EventCamera().Get();
        if (!IsOnScreen(*canvas, camera)) continue;
        const SortKey key = canvas->Sorting();
        const float depth = camera ? camera->Depth() : Infinity;
        // Without a camera the depth is infinite, which sorts the canvas last, so on top. A
        // greater Z sorts earlier, and the running index settles ties in the order of
        // `Canvas::All`.
        targets->push_back({canvas, {depth, key.Layer, key.Order, -key.Z, targets->size()}});
    }
    std::ranges::sort(*targets, {}, &Target::Rank);

    for (const Target& target : *targets) {
        const Vec2 point = target.Surface->ScreenToWorld(screenPoint);
        WalkCanvas(*target.Surface, [&](const Graphic& graphic, const CanvasState& state) {
            if (!graphic.IsRaycastTarget() || !state.BlocksRaycasts) return;
            if (state.Clip && !state.Clip->Contains(point)) return;
            if (Covers(graphic, point)) report(UIHit{&graphic.Object(), state.AcceptsInput});
        });
    }
}

}  // namespace

void UIRaycast::All(Vec2 screenPoint, std::vector<UIHit>& hits) {
    hits.clear();
    Cast(screenPoint, [&hits](UIHit hit) { hits.push_back(std::move(hit)); });
    std::ranges::reverse(hits);
}

std::optional<UIHit> UIRaycast::Topmost(Vec2 screenPoint) {
    std::optional<UIHit> topmost;
    Cast(screenPoint, [&topmost](UIHit hit) { topmost = std::move(hit); });
    return topmost;
}

}  // namespace qm
