/*
 * Sizes a texture to the screen pixels that a view covers, times the quality level's scale, and
 * gives that one texture to both the camera that draws it and the view that shows it. Without a
 * quality manager the scale is 1; otherwise it is held between 0.1 and 1.
 */
#include "ui/windows/puzzle/CameraView.h"

#include <algorithm>
#include <memory>

#include "app/quality/AutoQualityManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/image/Texture.h"
#include "engine/render/view/Camera.h"

namespace qm::CameraView {
namespace {

constexpr float MinRenderScale = 0.1f;

float RenderScale() {
    if (!AutoQualityManager::HasInstance()) return 1;
    return Clamp(AutoQualityManager::Instance()->CurrentRenderScale(), MinRenderScale, 1);
}

}  // namespace

Vec2Int TextureSizeFor(Vec2 pixels) {
    const Vec2 texels = pixels * RenderScale();
    // A side of 201 pixels at scale 0.5 gives 100.5 texels and rounds to 100; an empty rectangle
    // still yields 1 by 1.
    return {std::max(RoundHalfToEven(texels.x), 1), std::max(RoundHalfToEven(texels.y), 1)};
}

Vec2Int ResolveBoardRenderTextureSize(const RawImage& view) {
    const Handle<Canvas> canvas = view.Rect().OwningCanvas();
    return TextureSizeFor(view.Rect().Size() * (canvas ? canvas->ScaleFactor() : 1));
}

void Connect(Camera& camera, RawImage& view) {
    Connect(camera, view, ResolveBoardRenderTextureSize(view));
}

void Connect(Camera& camera, RawImage& view, Vec2Int size) {
    if (!camera.TargetTexture() || camera.TargetTexture()->Size() != size) {
        camera.SetTargetTexture(std::make_shared<RenderTexture>(size));
    }
    // Checked apart from the size, since the view can lack a texture that the camera still holds.
    if (view.Texture() != camera.TargetTexture()) view.SetTexture(camera.TargetTexture());
}

}  // namespace qm::CameraView
