#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Handle.h"

namespace qm {

/// One badge. A leaf holds a count of its own; any other node, the sum of its children's.
class RedDotNode final : public Tracked {
public:
    /// For a leaf, each time that it is set; above it, when the sum changes.
    Event<const RedDotNode&> OnChange;

    RedDotNode(std::string name, RedDotNode* parent) : _name(std::move(name)), _parent(parent) {}
    ~RedDotNode() { OnChange.Clear(); }

    const std::string& NodeName() const { return _name; }
    bool IsLeafNode() const { return _children.empty(); }
    int DotCount() const { return _dotCount; }
    /// Whether its parent's sum takes it in; a node left out still keeps its own count.
    bool IsCountedByParent() const { return _isCountedByParent; }

private:
    friend class RedDotSystem;

    void SetDotCount(int count);
    void RefreshDotCount();

    std::string _name;
    RedDotNode* _parent;
    int _dotCount = 0;
    bool _isCountedByParent = true;
    std::map<std::string, std::unique_ptr<RedDotNode>, std::less<>> _children;
};

/// The tree of badges, which knows nothing of the game. A wrong path is logged and changes nothing.
class RedDotSystem {
public:
    /// Exactly one of the paths is a single segment: that names the root.
    explicit RedDotSystem(const std::vector<std::string>& validPaths);

    /// With any missing ancestors. Tells whether anything was made.
    bool AddNode(std::string_view path);
    /// With everything beneath it. The root itself stays.
    bool RemoveNode(std::string_view path);
    Handle<RedDotNode> GetNode(std::string_view path) const;
    /// The same, for a node that ought to exist.
    Handle<RedDotNode> RequireNode(std::string_view path) const;
    /// Listeners hear of it at once, from the leaf upwards.
    void SetLeafNodeDotCount(std::string_view path, int count);
    /// Takes a node into its parent's sum, or leaves it out, and sums the parent again.
    void SetCountedByParent(std::string_view path, bool isCounted);

private:
    bool ValidatePath(std::string_view path) const;
    RedDotNode* FindNode(std::string_view path) const;

    std::unique_ptr<RedDotNode> _rootNode;
};

}  // namespace qm
