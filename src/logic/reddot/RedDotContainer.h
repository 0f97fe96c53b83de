#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace qm {

class RedDotNode;

/// Shows a badge's count in some way. It sits on the container's object.
class IRedDotPresentation {
public:
    virtual ~IRedDotPresentation() = default;
    virtual void Refresh(int dotCount) = 0;
};

/// Completes a container's path. It sits on the container's object.
class IRedDotPathFormatter {
public:
    virtual ~IRedDotPathFormatter() = default;
    virtual std::string GetPath(std::string_view path) const = 0;
};

/// A badge on the screen: while it is enabled it follows one node of the tree, and has the presentations beside it
/// show that node's count. With no path it waits for ChangePath.
class RedDotContainer final : public Component {
public:
    int RedDotCount() const { return _redDotCount; }
    std::string Path() const;

    /// Starts following. Only a container set to `initializeManually` needs the call, and only the first time.
    void Initialize();
    void ChangePath(std::string_view newPath);
    /// After the path formatter's value has changed.
    void RefreshPath();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    void Follow();
    void StopFollowing();
    void RefreshRedDot(const RedDotNode& node);
    void Show(int dotCount);

    std::string _path;
    bool _initializeManually = false;

    int _redDotCount = 0;
    bool _isInitialized = false;
    bool _isInitializedAtLeastOnce = false;
    Handle<RedDotNode> _node;
};

}  // namespace qm
