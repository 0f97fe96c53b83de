#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace qm {
namespace {

/// On a one-shot effect: destroys its whole object when the particles have stopped.
class ParticleSelfCleanup final : public Component {
private:
    void Awake() override { GetComponent<ParticleSystem>()->SetStopAction(ParticleStopAction::Destroy); }
};

}  // namespace

QM_COMPONENT(ParticleSelfCleanup);

}  // namespace qm
