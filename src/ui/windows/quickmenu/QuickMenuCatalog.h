#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/gamedata/rows/QuickMenuData.h"

namespace qm {

/// One shown shortcut of the quick menu: its row and what pressing it does.
class QuickMenuEntry {
public:
    using OpenAction = std::function<void()>;

    QuickMenuEntry(const QuickMenuData& data, OpenAction openAction, std::string redDotPath)
        : _data(&data), _openAction(std::move(openAction)), _redDotPath(std::move(redDotPath)) {}

    const QuickMenuData& Data() const { return *_data; }
    int Index() const { return _data->Index; }
    /// Empty for an entry without a badge.
    const std::string& RedDotPath() const { return _redDotPath; }

    bool IsUnlocked() const;
    std::string ResolveLabel() const;
    /// Only a preset object of the town, which stands where the region put it.
    std::optional<int> TryGetFocusTileObjectId() const;
    void Open() const;

private:
    const QuickMenuData* _data;
    OpenAction _openAction;
    std::string _redDotPath;
};

/// The code side of the quick menu's rows: which index opens what, carries which badge, and when it shows at all. A
/// row of data_quick_menu takes effect only once its index is wired here.
class QuickMenuCatalog {
public:
    using Visibility = std::function<bool()>;

    using Indices = QuickMenuIndex;

    /// The rows to show, by sort order and then index.
    static std::vector<QuickMenuEntry> BuildEntries();

    static bool TryGetOpenAction(int index, QuickMenuEntry::OpenAction& action);
    static bool TryGetRedDotPath(int index, std::string_view& path);
    static bool TryGetVisibility(int index, Visibility& visibility);
    static std::vector<int> WiredIndices();
};

}  // namespace qm
