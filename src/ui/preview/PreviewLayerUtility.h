#pragma once

#include <string_view>

#include "engine/scene/SceneObject.h"

/// The layers that only the previews' cameras see.
namespace qm::PreviewLayerUtility {

inline constexpr std::string_view PreviewLayerName = "Preview";
inline constexpr std::string_view ThemePreviewLayerName = "ThemePreview";

int Layer();
int ThemePreviewLayer();
/// Nothing happens without an object.
void SetLayerRecursively(ObjectRef object, int layer = Layer());

}  // namespace qm::PreviewLayerUtility
