#include "ui/widgets/indicators/LoadingSpinner.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(LoadingSpinner);

void LoadingSpinner::Bind(Fields& fields) {
    fields.Value("_rotationDuration", _rotationDuration);
    fields.Value("_useUnscaledTime", _useUnscaledTime);
}

void LoadingSpinner::OnEnable() {
    // From wherever it last stopped, each loop would be less than a whole turn.
    Object().SetLocalRotation(0);
    _rotation = Tween::Rotate(this, -360, std::max(_rotationDuration, 0.01f))
                    .SetEase(Easing::Linear)
                    .SetLoops(Tween::Forever)
                    .SetUnscaled(_useUnscaledTime);
}

}  // namespace qm
