#pragma once

#include <filesystem>

namespace qm {

/// Claims a data folder, creating it if need be, for as long as it lives or the process does. Throws, with a message
/// for the player, when the folder cannot be written or is claimed already.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _descriptor;
};

}  // namespace qm
