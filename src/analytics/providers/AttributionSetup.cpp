/*
 * Binds the component's settings to named fields and, on awaking, starts the attribution service
 * with them unless it is set to start manually.
 */
#include "analytics/providers/AttributionSetup.h"

#include "engine/scene/Fields.h"
#include "platform/Ports.h"

namespace qm {

QM_COMPONENT(AttributionSetup);

void AttributionSetup::Bind(Fields& fields) {
    fields.Value("_appToken", _appToken);
    fields.Value("_environment", _environment);
    fields.Value("_startManually", _startManually);
}

void AttributionSetup::Awake() {
    if (!_startManually) Ports::Get<IAttributionService>().Start(_appToken, _environment);
}

}  // namespace qm
