#include "ui/widgets/indicators/WorldBounceIndicator.h"

namespace qm {

QM_COMPONENT(WorldBounceIndicator);

void WorldBounceIndicator::OnEnable() {
    _motion.Appear(Object());
    _motion.Bounce(Object());
}

}  // namespace qm
