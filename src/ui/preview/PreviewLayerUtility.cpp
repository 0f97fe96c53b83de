/*
 * Finds the two preview layers by name, which must both exist, and moves an object and its
 * children onto one.
 */
#include "ui/preview/PreviewLayerUtility.h"

#include "engine/scene/Layers.h"

namespace qm::PreviewLayerUtility {

int Layer() {
    return Layers::Find(PreviewLayerName).value();
}

int ThemePreviewLayer() {
    return Layers::Find(ThemePreviewLayerName).value();
}

void SetLayerRecursively(ObjectRef object, int layer) {
    if (object.Get()) object.Get()->SetLayerRecursively(layer);
}

}  // namespace qm::PreviewLayerUtility
