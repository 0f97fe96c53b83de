#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm {

struct BakeReport {
    int BakedFolders = 0;
    int BakedSprites = 0;
    /// Each names its file.
    std::vector<std::string> Errors;
};

/// Bakes the drawings under `assets` into `output`, folder by folder, skipping those whose sources have not changed.
BakeReport BakeArt(const std::filesystem::path& assets, const std::filesystem::path& output);

}  // namespace qm
