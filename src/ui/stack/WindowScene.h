#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class Scene;

/// The scene that a window shows beside the town, such as an event's board: each showing loads a copy of its own, and
/// only the copy of the showing that is current is given to the window. A window closed while its copy loads and opened
/// again at once thus binds one copy, and the earlier one is unloaded as soon as it lands.
class WindowScene {
public:
    explicit WindowScene(std::string name) : _showing(std::make_shared<Showing>(std::move(name))) {}

    /// Loads a copy for a new showing and gives it once it has loaded, or a null handle if it could not load. None
    /// when `Unload` or a newer showing ended this one meanwhile: then there is nothing to bind or to report, and
    /// nothing of this copy stays loaded.
    Task<std::optional<Handle<Scene>>> LoadAsync();
    /// Ends the showing: its copy is unloaded now, or as it lands if it is still on its way.
    void Unload();
    /// Whether the current showing has a copy, loaded or on its way.
    bool IsShowing() const { return static_cast<bool>(_showing->Scene); }

private:
    struct Showing {
        std::string Name;
        Handle<qm::Scene> Scene;
    };

    static Task<std::optional<Handle<Scene>>> LoadAsync(std::shared_ptr<Showing> showing);

    /// Shared with the loads on their way, which may outlive the window.
    std::shared_ptr<Showing> _showing;
};

}  // namespace qm
