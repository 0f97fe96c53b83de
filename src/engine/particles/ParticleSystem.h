#pragma once

#include <span>
#include <vector>

#include "core/Enum.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/draw/Renderer.h"

namespace qm {

enum class ParticleStop { Emitting, EmittingAndClear };

/// What happens to the object when its last particle has gone.
QM_ENUM(ParticleStopAction, None, Deactivate, Destroy);

/// An effect on an object, in the world or in a canvas. Playing, stopping and clearing also reach the systems on the
/// objects beneath it.
class ParticleSystem final : public Renderer {
public:
    ParticleSystem();

    ParticleSettings& Settings() { return _emitter.Settings; }
    const ParticleSettings& Settings() const { return _emitter.Settings; }
    bool PlaysOnAwake() const { return _playOnAwake; }
    void SetStopAction(ParticleStopAction action) { _stopAction = action; }

    /// Begins a run, unless one is under way.
    void Play();
    void Stop(ParticleStop how = ParticleStop::Emitting);
    void Clear();
    /// Clears and plays from the start.
    void Restart();
    /// Whether this system, leaving aside those beneath it, is emitting or has live particles.
    bool IsPlaying() const { return _emitter.IsAlive(); }
    /// The same for any of them.
    bool IsAlive() const;

    void Emit(int count = 1, const EmitParams& params = {});
    /// The live particles, edited in place.
    std::span<Particle> Particles() { return _emitter.Particles(); }
    int ParticleCount() const { return static_cast<int>(_emitter.Particles().size()); }

    void Draw(DrawList& list) override;

private:
    friend class UIParticle;

    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    Rect LocalBounds() const override { return _emitter.Bounds(DrawTransform()); }

    std::vector<Handle<ParticleSystem>> Family() const;
    void ChooseWhoDraws();
    void PlayAlone();

    ParticleEmitter _emitter;
    bool _playOnAwake = true;
    bool _usesUnscaledTime = false;
    ParticleStopAction _stopAction = ParticleStopAction::None;
    /// It has run since its stop action was last due.
    bool _hasRun = false;
};

}  // namespace qm
