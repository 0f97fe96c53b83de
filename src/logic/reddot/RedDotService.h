#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class PlayerSaveData;

using RedDotLeaves = std::vector<std::string>;

/// Base of the static services that light one feature's badges. The empty path is ignored throughout.
class RedDotService {
public:
    RedDotService() = delete;

    /// Makes the leaf if it is missing.
    static void SetRuntimeRedDotCount(std::string_view path, int dotCount);

protected:
    static void AddNode(std::string_view path);
    /// Makes the node if it is missing, and takes it into its parent's sum or leaves it out.
    static void SetCountedByParent(std::string_view path, bool isCounted);
    /// Makes nothing, not even the controller.
    static void ClearLeaf(std::string_view path);
    /// The live save once the tables are loaded too. Until then badges keep what they show.
    static PlayerSaveData* ReadySave();
};

/// A service whose badges follow from the rules. `Service` lists its `Leaves()` and has a `Synchronize` that sets them.
template <class Service>
class RuleRedDotService : public RedDotService {
public:
    static void InitializeRuntimeNodes() {
        EnsureBaseNodes();
        Service::Synchronize();
    }
    static void EnsureBaseNodes() {
        for (const std::string& leaf : Service::Leaves()) AddNode(leaf);
    }
    static void ClearAll() {
        for (const std::string& leaf : Service::Leaves()) ClearLeaf(leaf);
    }
};

/// A service whose badges mean "not looked at yet". The marks belong to the device, so they are kept in the
/// preferences and not in the save; `saveImmediately` takes them to the disk as well.
class UnreadRedDotService : public RedDotService {
public:
    static std::string BuildPlayerPrefsKey(std::string_view path);
    static bool GetUnreadState(std::string_view path);
    static void SetUnreadState(std::string_view path, bool isUnread, bool saveImmediately);

protected:
    static void LightIfUnread(std::string_view path);
};

}  // namespace qm
