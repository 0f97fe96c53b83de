#pragma once

#include <cstdint>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class Camera;
class RawImage;

/// A small live picture of the town cat that is being played with. It shows only while that cat can be found.
class CatPlayTargetPreview final : public Component {
public:
    /// Once a frame, after the cat has moved. None hides it.
    void Follow(ObjectRef cat);
    /// Hides it and gives up its camera and texture.
    void Cleanup();

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override { DestroyObject(_cameraObject); }

    Camera& EnsureCamera();

    Handle<RawImage> _view;
    float _orthoSize = 1;
    Vec3 _cameraPositionOffset{0};
    /// The town's layers. Its own camera cannot tell them: it sees nothing while the town rests.
    uint32_t _cullingMask = 1;

    Handle<SceneObject> _cameraObject;
};

}  // namespace qm
