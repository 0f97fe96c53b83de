/*
 * Keeps the tree of badge counts, in which a leaf gets its number from outside and a node with
 * children holds the sum of those that are counted. RedDotSystem finds a node by walking its path
 * from the root, one segment at a time. A leaf that is set raises OnChange and then has its parent
 * add up again; this repeats upward until the root is reached or a sum stays the same.
 */
#include "logic/reddot/RedDotSystem.h"

#include <algorithm>

#include "core/Error.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/text/Strings.h"
#include "logic/reddot/PathDefinition.h"

namespace qm {
namespace {

using PathDefinition::Separator;

bool IsSingleSegment(std::string_view path) {
    return path.find(Separator) == path.npos;
}

std::string_view FirstSegment(std::string_view path) {
    return path.substr(0, path.find(Separator));
}

/// Drops the first segment and gives the one that follows it.
std::string_view StepDown(std::string_view& path) {
    // "Root.Friend" becomes "Friend", which is also the result. The path must still hold a
    // separator; without one nothing is dropped and the same segment comes back, so callers test
    // IsSingleSegment first.
    path.remove_prefix(path.find(Separator) + 1);
    return FirstSegment(path);
}

}  // namespace

std::string PathDefinition::MakePathFromRoot(std::initializer_list<std::string_view> elements) {
    std::string path(Root);
    for (const std::string_view element : elements) {
        if (EqualsIgnoreCase(element, Root)) {
            Log::Error("Path must not contain the root element as a path element.");
            // The result is the bare root, not the part built so far.
            return std::string(Root);
        }
        path = ConcatenatePaths(path, element);
    }
    return path;
}

void RedDotNode::SetDotCount(int count) {
    _dotCount = count;
    // A listener may remove this node, or its parent.
    const Handle<RedDotNode> parent = _parent;
    // No member may be used after this call, which is why the parent is held in a local.
    OnChange.Raise(*this);
    if (parent) parent->RefreshDotCount();
}

void RedDotNode::RefreshDotCount() {
    int sum = 0;
    for (const auto& [name, child] : _children) {
        if (child->_isCountedByParent) sum = SaturatingAdd(sum, child->_dotCount);
    }
    // Children at 2 and 1 give 3. If the sum is unchanged, listeners are not called and the climb
    // ends here.
    if (sum != _dotCount) SetDotCount(sum);
}

RedDotSystem::RedDotSystem(const std::vector<std::string>& validPaths) {
    if (std::ranges::count_if(validPaths, IsSingleSegment) != 1) {
        throw InvalidOperationError("Exactly one red-dot path must name the root.");
    }
    _rootNode = std::make_unique<RedDotNode>(*std::ranges::find_if(validPaths, IsSingleSegment), nullptr);
    // The root's own path is in the list too, and AddNode passes over it as already present. The
    // order of the paths does not matter, since missing parents are made on the way.
    for (const std::string& path : validPaths) AddNode(path);
}

bool RedDotSystem::AddNode(std::string_view path) {
    // False means either a wrong root or a node that exists already; an existing node keeps its
    // count and children.
    if (!ValidatePath(path) || FindNode(path)) return false;
    for (RedDotNode* node = _rootNode.get(); !IsSingleSegment(path);) {
        const std::string name(StepDown(path));
        auto& child = node->_children[name];
        if (!child) child = std::make_unique<RedDotNode>(name, node);
        node = child.get();
    }
    return true;
}

bool RedDotSystem::RemoveNode(std::string_view path) {
    const auto node = GetNode(path);
    if (!node) return false;
    if (RedDotNode* parent = node->_parent) {
        // The erase destroys the node, so its parent had to be fetched before. The refresh then
        // takes the lost count out of the sums above.
        parent->_children.erase(parent->_children.find(node->_name));
        parent->RefreshDotCount();
    } else {
        node->_children.clear();
        // The root itself stays and is only emptied. Its listeners are dropped before the refresh,
        // so they do not hear of the fall to 0.
        node->OnChange.Clear();
        node->RefreshDotCount();
    }
    return true;
}

Handle<RedDotNode> RedDotSystem::GetNode(std::string_view path) const {
    return ValidatePath(path) ? FindNode(path) : nullptr;
}

Handle<RedDotNode> RedDotSystem::RequireNode(std::string_view path) const {
    if (!ValidatePath(path)) return nullptr;
    RedDotNode* node = FindNode(path);
    if (!node) Log::Error("Node not found at {}", path);
    return node;
}

void RedDotSystem::SetLeafNodeDotCount(std::string_view path, int count) {
    const auto node = RequireNode(path);
    if (!node) return;
    if (node->IsLeafNode()) {
        // A negative count becomes 0, so a leaf cannot lower the sum of its parent.
        node->SetDotCount(std::max(count, 0));
    } else {
        Log::Error("Node at {} is not a leaf node.", path);
    }
}

void RedDotSystem::SetCountedByParent(std::string_view path, bool isCounted) {
    const auto node = RequireNode(path);
    if (!node || node->_isCountedByParent == isCounted) return;
    node->_isCountedByParent = isCounted;
    // The node keeps its own count; only the sums above it change.
    if (node->_parent) node->_parent->RefreshDotCount();
}

bool RedDotSystem::ValidatePath(std::string_view path) const {
    if (FirstSegment(path) == _rootNode->_name) return true;
    Log::Error("Root node({}) not valid in {}", FirstSegment(path), path);
    return false;
}

// The first segment is not compared here, so callers run ValidatePath beforehand. An empty path
// would otherwise find the root.
RedDotNode* RedDotSystem::FindNode(std::string_view path) const {
    RedDotNode* node = _rootNode.get();
    while (!IsSingleSegment(path)) {
        const auto child = node->_children.find(StepDown(path));
        if (child == node->_children.end()) return nullptr;
        node = child->second.get();
    }
    return node;
}

}  // namespace qm
