#pragma once

#include "engine/scene/Component.h"

namespace qm {

/// One place in the row of lives, or of catches. Mind the names: a cell is "failed" while it is full.
class PlayArrowLifeCell final : public Component {
public:
    bool IsFailed() const { return _isFailed; }
    void SetFailed(bool isFailed);

private:
    void Bind(Fields& fields) override;
    void Awake() override { SetFailed(_isFailed); }

    /// The full heart.
    Handle<SceneObject> _failedObject;
    bool _isFailed = false;
};

}  // namespace qm
