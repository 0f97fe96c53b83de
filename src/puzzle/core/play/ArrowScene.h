#pragma once

#include <string>

#include "core/Handle.h"

namespace qm {

class ArrowCameraController;
class ArrowFeedbackController;
class ArrowGameController;
class ArrowInputController;
class Camera;
class CatPlayActionSceneCoordinator;
class GridArrowBoard;
class LevelCatController;

/// The working parts of the scene "Arrow".
struct ArrowScene {
    /// All are empty while the scene is not loaded.
    static ArrowScene Find();

    Handle<qm::Camera> Camera;
    Handle<ArrowInputController> Input;
    Handle<ArrowCameraController> CameraController;
    Handle<ArrowGameController> GameController;
    Handle<GridArrowBoard> Board;
    Handle<ArrowFeedbackController> Feedback;
    Handle<LevelCatController> LevelCat;
    /// Draws the board cat alone, for the window to lay over the board's frame.
    Handle<qm::Camera> LevelCatCamera;
    Handle<CatPlayActionSceneCoordinator> CatPlay;
};

/// The window that shows the puzzle, as the puzzle knows it.
class IArrowSceneHost {
public:
    virtual ~IArrowSceneHost() = default;

    virtual void BindArrowScene(const ArrowScene& scene, const std::string& sessionKey) = 0;
};

}  // namespace qm
