#pragma once

#include "app/quality/AutoQualityManager.h"
#include "engine/render/view/Quality.h"

/// Passes the quality level's render scale on to the cameras.
namespace qm::RenderScaleApplier {

inline void Apply(float renderScale) {
    Quality::Current().RenderScale = renderScale;
}

inline void Install() {
    AutoQualityManager::ConfigureRenderScaleApplier(Apply);
}

}  // namespace qm::RenderScaleApplier
