/*
 * Draws the object's particle system with the canvas painter's transform and tint.
 */
#include "engine/particles/UIParticle.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

namespace qm {

void UIParticle::Draw(const CanvasPainter& painter) {
    if (!_system) _system = GetComponent<ParticleSystem>();
    if (!_system || _system->ParticleCount() == 0) return;

    // A copy, so the canvas's grayscale, which counts when stronger, doesn't stick to the system.
    MaterialProperties properties = _system->Properties();
    properties.Grayscale = std::max(properties.Grayscale, painter.Grayscale);
    const Brush brush{.Material = _system->Material().get(), .Properties = &properties};
    _system->_emitter.Draw(painter.List, brush, painter.Transform, painter.Tint);
}

}  // namespace qm
