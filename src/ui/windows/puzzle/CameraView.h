#pragma once

#include "core/Math.h"

namespace qm {

class Camera;
class RawImage;

/// Shows a camera's picture in a rectangle of a window.
namespace CameraView {

/// The view's size in screen pixels, less what the quality level saves; at least one pixel each way.
Vec2Int ResolveBoardRenderTextureSize(const RawImage& view);
/// The texture that shows this many screen pixels, less what the quality level saves; at least one pixel each way.
Vec2Int TextureSizeFor(Vec2 pixels);
/// Gives the two one texture of that size. A texture that still fits is kept, so this may be called every frame.
void Connect(Camera& camera, RawImage& view);
/// The same with a texture of a given size, for a view whose rectangle changes this frame.
void Connect(Camera& camera, RawImage& view, Vec2Int size);

}  // namespace CameraView
}  // namespace qm
