#pragma once

#include "core/Math.h"

namespace qm {

class Camera;
class RawImage;

/// Shows a camera's picture in a rectangle of a window.
namespace CameraView {

/// The view's size in screen pixels, less what the quality level saves; at least one pixel each way.
Vec2Int ResolveBoardRenderTextureSize(const RawImage& view);
/// Gives the two one texture of that size. A texture that still fits is kept, so this may be called every frame.
void Connect(Camera& camera, RawImage& view);

}  // namespace CameraView
}  // namespace qm
