#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Color.h"

namespace qm {

struct ContactSheetOptions {
    /// Files and folders under the assets folder.
    std::vector<std::filesystem::path> Sources;
    /// Only sprites whose path contains this.
    std::string Match;
    int Cell = 200;
    Color Background = Color::FromHex(0xE4DCCF);
    bool ShowsGuides = false;
};

/// Draws sprites side by side, straight from their sources, each with its name and size. Returns how many.
int WriteContactSheet(const std::filesystem::path& assets, const ContactSheetOptions& options,
                      const std::filesystem::path& png);

}  // namespace qm
