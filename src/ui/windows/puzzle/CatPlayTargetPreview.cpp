/*
 * Films one town cat with a camera of its own and shows the picture in a view. Follow does the
 * work on each call: it hides everything when the cat or the main camera is missing, otherwise it
 * makes the camera on first use, connects it to the view and moves it to the cat. Cleanup drops
 * the camera object, and a later Follow makes a new one.
 */
#include "ui/windows/puzzle/CatPlayTargetPreview.h"

#include <algorithm>

#include "engine/canvas/RawImage.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "ui/windows/puzzle/CameraView.h"

namespace qm {
namespace {

constexpr float MinOrthoSize = 0.01f;

}  // namespace

QM_COMPONENT(CatPlayTargetPreview);

void CatPlayTargetPreview::Bind(Fields& fields) {
    fields.Required("_view", _view);
    fields.Value("_orthoSize", _orthoSize);
    fields.Value("_cameraPositionOffset", _cameraPositionOffset);
    fields.Value("_cullingMask", _cullingMask, Layers::ParseMask);
}

void CatPlayTargetPreview::Follow(ObjectRef cat) {
    const Handle<Camera> townCamera = Camera::Main();
    const bool canShow = cat.Get() && townCamera;
    Object().SetActive(canShow);
    SetActive(_cameraObject, canShow);
    if (!canShow) return;

    Camera& camera = EnsureCamera();
    CameraView::Connect(camera, *_view);
    // Copied on each call, so the picture keeps up when the town's background changes.
    camera.SetBackgroundColor(townCamera->BackgroundColor());
    const Vec2 anchor = cat.Get()->Position();
    // The cat gives x and y and the town camera gives the depth; the offset is added to all three.
    _cameraObject->SetPosition(Vec3(anchor, townCamera->Object().Position().z) + _cameraPositionOffset);
}

Camera& CatPlayTargetPreview::EnsureCamera() {
    if (_cameraObject) return *_cameraObject->GetComponent<Camera>();
    _cameraObject = SceneObject::Create("CatPlayActionTargetPreviewCamera");
    Camera& camera = *_cameraObject->AddComponent<Camera>();
    camera.SetCullingMask(_cullingMask);
    // Mask and size are set only here, once per camera. A size of zero or less becomes 0.01, as
    // the view needs some extent.
    camera.SetOrthographicSize(std::max(_orthoSize, MinOrthoSize));
    return camera;
}

void CatPlayTargetPreview::Cleanup() {
    Object().SetActive(false);
    _view->SetTexture(nullptr);
    DestroyObject(_cameraObject);
    _cameraObject = nullptr;
}

}  // namespace qm
