/*
 * Gives the preview controllers their camera, the texture it draws into and the spawning of
 * objects under a common root. Spawned copies go to the preview layer, and cats are removed
 * through DestroyCat.
 */
#include "ui/preview/PreviewStage.h"

#include "core/Log.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/preview/PreviewLayerUtility.h"

namespace qm {

std::shared_ptr<RenderTexture> PreviewStage::Texture() const {
    return _previewCamera->TargetTexture();
}

void PreviewStage::SetRenderTexture(std::shared_ptr<RenderTexture> texture) {
    // Null keeps the current target, so the camera is not left without its texture by this call.
    if (texture) _previewCamera->SetTargetTexture(std::move(texture));
}

void PreviewStage::Bind(Fields& fields) {
    fields.Required("_previewCamera", _previewCamera);
    fields.Optional("_spawnRoot", _spawnRoot);
    fields.Value("_previewCatPrefab", _previewCatPrefab);
}

Handle<SceneObject> PreviewStage::Spawn(const Template& source) const {
    const auto object = source.Instantiate(SpawnRoot());
    // The copy sits at the spawn root's origin, whatever position its template carries.
    object->SetLocalPosition(Vec3(0));
    PreviewLayerUtility::SetLayerRecursively(object);
    return object;
}

Handle<WorldCatSpine> PreviewStage::SpawnCat() const {
    if (_previewCatPrefab) return Spawn(*_previewCatPrefab)->GetOrAddComponent<WorldCatSpine>();
    Log::Warning("[{}] The preview cat template is not assigned.", Object().Name());
    return nullptr;
}

void PreviewStage::DestroyCat(const Handle<WorldCatSpine>& cat) {
    if (!cat) return;
    // The cat cleans up while its object still exists, before that object is destroyed.
    cat->Cleanup();
    cat->Object().Destroy();
}

void PreviewStage::ApplyCameraSize(float orthographicSize) const {
    if (orthographicSize > 0) _previewCamera->SetOrthographicSize(orthographicSize);
}

}  // namespace qm
