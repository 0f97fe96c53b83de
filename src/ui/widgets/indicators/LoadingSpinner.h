#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace qm {

/// Turns its object clockwise for as long as it is enabled.
class LoadingSpinner final : public Component {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { _rotation.Kill(); }

    float _rotationDuration = 1;
    bool _useUnscaledTime = true;
    Tween _rotation;
};

}  // namespace qm
