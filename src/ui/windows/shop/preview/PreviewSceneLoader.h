#pragma once

#include <string>

#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class Scene;

/// Keeps one copy of a preview's scene loaded for as long as its window wants it.
class PreviewSceneLoader final : public Component {
public:
    /// Once for all the requests that were made during a load.
    Event<Scene&> OnReady;

    /// Raises `OnReady` at once if the scene is there already.
    void Request();
    /// A load that is under way runs to its end, and is undone unless the scene is wanted again by then.
    void Release();

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override { Release(); }

    Task<> LoadAsync();

    std::string _sceneName;
    Handle<Scene> _scene;
    bool _isWanted = false;
    bool _isLoading = false;
};

}  // namespace qm
