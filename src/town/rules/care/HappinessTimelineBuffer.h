#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// One change in a cat's happiness.
struct HappinessTimelineEntry {
    int ReasonCode = 0;  ///< A HappinessChangeReason.
    int Delta = 0;
    int ContextId = 0;  ///< The object, feed or toy that caused it, if any.
    std::string ContextInstanceId{};
};

/// The last few changes in each cat's happiness, for the town hall to show. It is not saved.
class HappinessTimelineBuffer {
public:
    static constexpr std::size_t MaxEntriesPerCat = 10;

    /// A change of nothing is not recorded, nor is one that is not `isRepresentative`: worth telling the player of.
    bool TryRecord(std::string_view catInstanceId, int reasonCode, int delta, bool isRepresentative, int contextId = 0,
                   std::string contextInstanceId = {});
    /// Oldest first, and good until the buffer next changes.
    std::span<const HappinessTimelineEntry> GetEntries(std::string_view catInstanceId) const;
    int GetEntryCount(std::string_view catInstanceId) const;
    void ClearCat(std::string_view catInstanceId) { _entriesByCat.erase(std::string(catInstanceId)); }
    void Clear() { _entriesByCat.clear(); }

private:
    std::map<std::string, std::vector<HappinessTimelineEntry>, std::less<>> _entriesByCat;
};

}  // namespace qm
