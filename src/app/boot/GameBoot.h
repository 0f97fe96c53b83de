#pragma once

#include "framework/boot/Boot.h"

namespace qm {

class Scene;

/// The game's start-up, from the first frame to the title. It runs again after each restart. See docs/startup.md.
class GameBoot final : public Boot {
private:
    void Bind(Fields& fields) override;
    void Awake() override;
    OrderlessTasks GetOrderlessTasks() override { return {}; }
    SequentialTasks GetSequentialTasks() override;
    /// Logs, and shows the player what went wrong.
    void OnBootFailed(const std::exception_ptr& error) override;

    void HandleSceneLoaded(Handle<Scene> scene);

    /// Covers the screen until there is a town to see.
    Handle<SceneObject> _backdrop;
};

}  // namespace qm
