/*
 * Ties an emitter to an object's life: it starts it, steps it each LateUpdate, and draws it or
 * leaves that to a UIParticle. Play, Stop and Clear go through Family, while Emit and the stepping
 * concern this system alone. _hasRun links a run or a manual Emit to the stop action that follows
 * it.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

#include "core/ProcessState.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/particles/UIParticle.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

ProcessState<uint64_t> nextSeed;

}  // namespace

QM_COMPONENT(ParticleSystem);

// Each system takes the next seed, so two with equal settings still throw different particles.
ParticleSystem::ParticleSystem() : _emitter((*nextSeed)++) {}

void ParticleSystem::Bind(Fields& fields) {
    Renderer::Bind(fields);
    _emitter.Settings.Bind(fields);
    fields.Value("_playOnAwake", _playOnAwake);
    fields.Value("_unscaledTime", _usesUnscaledTime);
    fields.Value("_stopAction", _stopAction);
}

void ParticleSystem::OnEnable() {
    ChooseWhoDraws();
    if (_playOnAwake) PlayAlone();
}

void ParticleSystem::ChooseWhoDraws() {
    const bool isInCanvas = static_cast<bool>(Object().GetComponentInParent<Canvas>(Inactive::Include));
    if (isInCanvas) Object().GetOrAddComponent<UIParticle>();
    // In a canvas the UIParticle draws the same emitter, so the system takes itself off the list.
    SetListed(!isInCanvas);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    _emitter.StopEmitting();
    _emitter.Clear();
    // Disabling also drops a stop action that was still to come.
    _hasRun = false;
}

std::vector<Handle<ParticleSystem>> ParticleSystem::Family() const {
    return Object().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
}

void ParticleSystem::PlayAlone() {
    // Family includes inactive objects, which are passed over here. A system that has stopped but
    // still has live particles may start again and keeps them.
    if (!IsActiveAndEnabled() || _emitter.IsEmitting()) return;
    _emitter.Start();
    _hasRun = true;
}

void ParticleSystem::Play() {
    for (const auto& system : Family()) system->PlayAlone();
}

void ParticleSystem::Stop(ParticleStop how) {
    for (const auto& system : Family()) system->_emitter.StopEmitting();
    if (how == ParticleStop::EmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    for (const auto& system : Family()) system->_emitter.Clear();
}

void ParticleSystem::Restart() {
    // Stopping has to come first, because PlayAlone ignores a system that is still emitting.
    Stop(ParticleStop::EmittingAndClear);
    Play();
}

bool ParticleSystem::IsAlive() const {
    return IsPlaying() || std::ranges::any_of(Family(), [](const auto& system) { return system->IsPlaying(); });
}

void ParticleSystem::Emit(int count, const EmitParams& params) {
    if (!IsActiveAndEnabled()) return;
    _emitter.Emit(count, DrawTransform(), params);
    // Particles emitted by hand need no run, yet the stop action follows once they are gone.
    _hasRun = true;
}

void ParticleSystem::LateUpdate() {
    if (IsPlaying()) {
        // Nothing tells it when an ancestor is moved into a canvas.
        ChooseWhoDraws();
        _emitter.Step(_usesUnscaledTime ? Time::UnscaledDelta() : Time::Delta(), DrawTransform());
    }
    // The action waits for the systems beneath as well. Their search comes last, so that it is
    // skipped when the cheaper tests already decide.
    if (_stopAction == ParticleStopAction::None || !_hasRun || IsAlive()) return;

    // Cleared before acting, so the action happens once for each run.
    _hasRun = false;
    if (_stopAction == ParticleStopAction::Destroy) {
        Object().Destroy();
    } else {
        Object().SetActive(false);
    }
}

void ParticleSystem::Draw(DrawList& list) {
    _emitter.Draw(list, BrushFor(nullptr), DrawTransform(), Colors::White);
}

}  // namespace qm
