/*
 * Judges whether a window hides all that lies behind it. A forced mode answers at once; otherwise
 * the graphics under the window are tried one by one until a single picture is found that is
 * opaque and covers it. Two pictures that each cover half do not count.
 */
#include "ui/stack/UIWindowOcclusion.h"

#include <algorithm>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "ui/stack/UIWindow.h"

namespace qm::UIWindowOcclusion {
namespace {

/// The window's own group is left out: it changes with every transition, and the stack looks at it each frame.
float ResolveIntermediateAlpha(const SceneObject& graphic, const SceneObject& root) {
    float alpha = 1;
    for (const SceneObject* object = &graphic; object && object != &root; object = object->ParentPointer()) {
        const auto group = object->GetComponent<CanvasGroup>();
        // Fades multiply on the way up: groups at 0.5 and 0.8 give 0.4. A disabled group changes
        // nothing.
        if (group && group->IsEnabled()) alpha *= group->Alpha();
    }
    return alpha;
}

bool CoversFully(const UIRect& graphic, const UIRect& root) {
    // Grown by 0.5 on every side, a picture that stops 0.4 short of an edge still covers it, and
    // one that stops 0.6 short does not.
    const Rect cover = graphic.BoundsIn(root.Object()).Expanded(CoverageEpsilon);
    const Rect& area = root.LocalRect();
    return cover.Min.x <= area.Min.x && cover.Min.y <= area.Min.y && cover.Max.x >= area.Max.x &&
           cover.Max.y >= area.Max.y;
}

bool IsOpaqueCover(const Handle<Graphic>& graphic, const UIRect& root) {
    // The cheap tests come first, so the climb through the parents and the bounds are worked out
    // only for enabled, opaque pictures.
    return graphic->IsEnabled() && (graphic.As<Image>() || graphic.As<RawImage>()) &&
           graphic->Alpha() >= OpaqueAlphaThreshold &&
           ResolveIntermediateAlpha(graphic->Object(), root.Object()) >= OpaqueAlphaThreshold &&
           CoversFully(graphic->Rect(), root);
}

}  // namespace

std::optional<bool> TryEvaluateFullScreenOpaque(const UIWindow& window) {
    if (window.OcclusionMode() != WindowOcclusionMode::Auto) {
        return window.OcclusionMode() == WindowOcclusionMode::ForceOpaque;
    }
    const UIRect& root = window.WindowRect();
    if (root.Width() <= CoverageEpsilon || root.Height() <= CoverageEpsilon) return std::nullopt;
    return std::ranges::any_of(window.Object().GetComponentsInChildren<Graphic>(),
                               [&](const auto& graphic) { return IsOpaqueCover(graphic, root); });
}

}  // namespace qm::UIWindowOcclusion
