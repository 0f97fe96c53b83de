#pragma once

#include <functional>
#include <string>

#include "core/async/Task.h"
#include "puzzle/core/play/ArrowScene.h"
#include "puzzle/core/sessions/ArrowGameSession.h"

namespace qm {

/// Keeps the boards of unfinished levels, and leads from a wish to play to a scene that is bound to its window.
class ArrowSessionManager {
public:
    using Callback = std::function<void()>;

    /// Starts or resumes the player's level. False, with nothing started, when there is no save or no board for it.
    static bool TryEnterLevelFromCurrentProgress(Callback onSceneLoaded = {});
    /// Makes the board now and starts loading the scene, unless that is open already. False when there is no board.
    static bool EnterLevel(int difficultyIndex, int levelTypeIndex, const std::string& sessionKey,
                           Callback onSceneLoaded = {});

    /// A level's session is kept under its key until it is removed; a cat play's is always new.
    static ArrowSessionRef GetOrCreateSession(const ArrowSessionParams& params);
    static void RemoveSession(const std::string& sessionKey);
    static void ClearAll();

    /// Builds the loaded scene's board and hands its session to the game controller.
    static ArrowScene PrepareArrowScene();
    /// The same, and then binds the scene to its window.
    static void InitializeArrowScene(const std::string& sessionKey);
    /// Waits a little for the window, which is pushed while the scene loads.
    static Task<> BindArrowSceneToWindowAsync(ArrowScene scene, std::string sessionKey);

    /// At least 1, also without a save.
    static int ResolveCurrentPlayerLevel();
};

}  // namespace qm
