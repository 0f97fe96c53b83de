#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/MonoSingleton.h"
#include "logic/reddot/RedDotSystem.h"

namespace qm {

/// Owns the game's tree of badges, which starts as the bare root and outlives a restart.
class RedDotController final : public MonoSingleton<RedDotController> {
public:
    bool AddNode(std::string_view path) { return System().AddNode(path); }
    bool RemoveNode(std::string_view path) { return System().RemoveNode(path); }
    bool ContainsNode(std::string_view path) { return static_cast<bool>(GetNode(path)); }
    Handle<RedDotNode> GetNode(std::string_view path) { return System().GetNode(path); }
    void SetLeafNodeDotCount(std::string_view path, int count) { System().SetLeafNodeDotCount(path, count); }
    void SetCountedByParent(std::string_view path, bool isCounted) { System().SetCountedByParent(path, isCounted); }

    /// Gives the node that is now listened to, if there is one.
    template <class Owner, class Method>
    Handle<RedDotNode> RegisterCallback(std::string_view path, Owner* owner, Method method) {
        const auto node = System().RequireNode(path);
        if (node) node->OnChange.Subscribe(owner, method);
        return node;
    }
    template <class Owner, class Method>
    void UnregisterCallback(std::string_view path, Owner* owner, Method method) {
        if (const auto node = System().RequireNode(path)) node->OnChange.Unsubscribe(owner, method);
    }

    // Both drop every node and listener.
    void ResetSystem(const std::vector<std::string>& paths = {});
    void Dispose() { _redDotSystem.reset(); }

private:
    void OnDestroySingleton() override { Dispose(); }
    RedDotSystem& System();

    std::optional<RedDotSystem> _redDotSystem;
};

}  // namespace qm
