/*
 * Empties both events when the component is destroyed, so no subscription outlives it.
 */
#include "framework/utils/components/EngineEventDetector.h"

namespace qm {

QM_COMPONENT(EngineEventDetector);

void EngineEventDetector::OnDestroy() {
    OnAppFocused.Clear();
    OnAppPaused.Clear();
}

}  // namespace qm
