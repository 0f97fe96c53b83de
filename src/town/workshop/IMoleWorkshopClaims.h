#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// The upgrades that finished during this run and that the player has not yet been shown. Kept in memory only: a
/// restart shows what finished while the game was closed, since that completes on entry.
class IMoleWorkshopClaims {
public:
    /// Oldest first.
    virtual const std::vector<std::string>& PendingInstanceIds() const = 0;
    bool HasPending() const { return !PendingInstanceIds().empty(); }
    /// Once each; an empty id is ignored.
    virtual void Add(std::string_view instanceId) = 0;
    virtual void Remove(std::string_view instanceId) = 0;

protected:
    ~IMoleWorkshopClaims() = default;
};

}  // namespace qm
