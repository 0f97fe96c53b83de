#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>

#include "framework/scenes/SceneLoadRequest.h"

namespace qm {

/// The requests that wait, oldest first, and the names of the scenes that a waiting or running request has claimed.
class SceneLoadQueue {
public:
    bool IsEmpty() const { return _requests.empty() && _processingScenes.empty(); }
    bool CanEnqueue(const std::string& sceneName) const { return !_processingScenes.contains(sceneName); }

    void Enqueue(SceneLoadRequest request) {
        for (const std::string& name : {request.Definition.SourceSceneName, request.Definition.DestinationSceneName}) {
            if (!name.empty()) _processingScenes.insert(name);
        }
        _requests.push_back(std::move(request));
    }

    /// The request's scenes stay claimed.
    std::optional<SceneLoadRequest> TryDequeue() {
        if (_requests.empty()) return std::nullopt;
        SceneLoadRequest request = std::move(_requests.front());
        _requests.pop_front();
        return request;
    }

    void RemoveFromProcessing(const std::string& sceneName) { _processingScenes.erase(sceneName); }
    void Clear() { *this = {}; }

private:
    std::deque<SceneLoadRequest> _requests;
    std::set<std::string> _processingScenes;
};

}  // namespace qm
