/*
 * Collects the parts of the loaded puzzle scene into one struct by searching below each root
 * object. A part that no root holds stays empty.
 */
#include "puzzle/core/play/ArrowScene.h"

#include "engine/render/view/Camera.h"
#include "engine/scene/Scene.h"
#include "framework/scenes/SceneName.h"
#include "puzzle/catplay/CatPlayActionSceneCoordinator.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowFeedbackController.h"
#include "puzzle/presentation/ArrowInputController.h"

namespace qm {

ArrowScene ArrowScene::Find() {
    ArrowScene parts;
    const Handle<Scene> scene = Scenes::Find(SceneName::Arrow);
    if (!scene) return parts;
    for (const Handle<SceneObject>& root : scene->Roots()) {
        // The first match in root order wins, as a filled handle is not sought again. Inactive
        // objects count too, so a part that is switched off is still found.
        const auto seek = [&]<class T>(Handle<T>& part) {
            if (!part) part = root->GetComponentInChildren<T>(Inactive::Include);
        };
        seek(parts.Camera);
        seek(parts.Input);
        seek(parts.CameraController);
        seek(parts.GameController);
        seek(parts.Board);
        seek(parts.Feedback);
        seek(parts.LevelCat);
        seek(parts.CatPlay);
        // Found by name, since a search by type could not tell it from the main camera.
        if (const auto camera = root->Find("LevelCatCamera"); camera && !parts.LevelCatCamera)
            parts.LevelCatCamera = camera->GetComponent<qm::Camera>();
    }
    return parts;
}

}  // namespace qm
