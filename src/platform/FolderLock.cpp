/*
 * Holds an exclusive `flock` on a file named "lock" inside the folder. The kernel ties the claim
 * to the open descriptor, so a file left by a dead process blocks nobody.
 */
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstring>

#include "core/Error.h"

namespace qm {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code reportedOnOpening;
    std::filesystem::create_directories(folder, reportedOnOpening);
    // A failure to create the folder also shows up here, as a folder that cannot be written.
    const bool isWritable = access(folder.c_str(), W_OK) == 0;
    _descriptor = isWritable ? open((folder / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (_descriptor < 0) {
        throw IoError(fmt::format("cannot write to the data folder {}: {}", folder.string(), std::strerror(errno)));
    }
    if (flock(_descriptor, LOCK_EX | LOCK_NB) != 0) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        close(_descriptor);
        throw IoError(fmt::format("another game is already running on the data folder {}", folder.string()));
    }
}

FolderLock::~FolderLock() {
    close(_descriptor);
}

}  // namespace qm
