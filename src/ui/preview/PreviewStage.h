#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

namespace qm {

class Camera;
class RenderTexture;
class WorldCatSpine;

/// Base of the preview controllers: a place off screen whose camera draws world objects into a texture for a window.
/// The window loads the scene, switches the controller on, sets it up and shows `Texture()` in a `RawImage`.
class PreviewStage : public Component {
public:
    Handle<Camera> PreviewCamera() const { return _previewCamera; }
    std::shared_ptr<RenderTexture> Texture() const;
    void SetRenderTexture(std::shared_ptr<RenderTexture> texture);

    /// Empties the stage.
    virtual void Cleanup() = 0;

protected:
    /// An override calls this first.
    void Bind(Fields& fields) override;

    SceneObject& SpawnRoot() const { return _spawnRoot ? *_spawnRoot : Object(); }
    /// A copy on the preview's layer.
    Handle<SceneObject> Spawn(const Template& source) const;
    /// None, with a warning, when the scene names no cat.
    Handle<WorldCatSpine> SpawnCat() const;
    static void DestroyCat(const Handle<WorldCatSpine>& cat);
    /// A size that is not above 0 changes nothing.
    void ApplyCameraSize(float orthographicSize) const;

private:
    Handle<Camera> _previewCamera;
    Handle<SceneObject> _spawnRoot;
    TemplateRef _previewCatPrefab;
};

}  // namespace qm
