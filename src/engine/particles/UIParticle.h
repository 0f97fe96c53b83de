#pragma once

#include "engine/canvas/Graphic.h"

namespace qm {

class ParticleSystem;

/// Draws its object's particle system in the canvas's order, with its masks and fading. A system that finds itself in
/// a canvas adds one.
class UIParticle final : public Graphic {
public:
    UIParticle() : Graphic(false) {}

    void Draw(const CanvasPainter& painter) override;

private:
    Handle<ParticleSystem> _system;
};

}  // namespace qm
