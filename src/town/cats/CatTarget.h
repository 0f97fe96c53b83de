#pragma once

#include <algorithm>
#include <vector>

#include "core/Enum.h"

namespace qm {

QM_ENUM(CatTargetType, Unknown, NatureTileObject, PurchaseTileObject, Cat);

/// The address of something that a cat can go to and use.
struct CatTargetHandle {
    bool IsValid() const { return TargetId > 0; }
    bool IsTileObject() const {
        return TargetType == CatTargetType::NatureTileObject || TargetType == CatTargetType::PurchaseTileObject;
    }
    bool operator==(const CatTargetHandle&) const = default;

    int TargetId = 0;
    CatTargetType TargetType = CatTargetType::Unknown;
};

/// A target as one cat sees it while it makes up its mind.
struct CatTargetCandidate {
    bool CanTarget() const { return IsEnabled && !IsOccupied && Handle.IsValid(); }

    CatTargetHandle Handle;
    bool IsEnabled = false;
    bool IsOccupied = false;
    bool IsFeedingStation = false;
};

/// The last few targets that a cat chose, which it will not choose again for now.
class CatRecentTargetHistory {
public:
    explicit CatRecentTargetHistory(int blockCount) : _blockCount(std::max(blockCount, 1)) {}

    bool IsBlocked(CatTargetHandle handle) const { return std::ranges::find(_recent, handle) != _recent.end(); }
    /// One that is remembered already keeps its place.
    void Register(CatTargetHandle handle) {
        if (!handle.IsValid() || IsBlocked(handle)) return;
        if (std::ssize(_recent) == _blockCount) _recent.erase(_recent.begin());
        _recent.push_back(handle);
    }
    void Clear() { _recent.clear(); }

private:
    int _blockCount;
    std::vector<CatTargetHandle> _recent;
};

}  // namespace qm
