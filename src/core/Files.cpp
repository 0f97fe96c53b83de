#include "core/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "core/Error.h"

namespace qm {
namespace {

/// Owns a file descriptor.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : _descriptor(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        const int reason = errno;
        if (IsOpen()) close(_descriptor);
        errno = reason;
    }

    bool IsOpen() const { return _descriptor >= 0; }
    bool Sync() const { return fsync(_descriptor) == 0; }

    std::optional<std::string> ReadAll() const {
        std::string contents;
        std::array<char, 64 * 1024> buffer;
        while (const ssize_t count = read(_descriptor, buffer.data(), buffer.size())) {
            if (count < 0 && errno != EINTR) return std::nullopt;
            if (count > 0) contents.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return contents;
    }

    bool WriteAll(std::string_view contents) const {
        while (!contents.empty()) {
            const ssize_t count = write(_descriptor, contents.data(), contents.size());
            if (count < 0 && errno != EINTR) return false;
            if (count > 0) contents.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }

private:
    int _descriptor;
};

[[noreturn]] void Fail(std::string_view verb, const std::filesystem::path& path, int reason) {
    throw IoError(fmt::format("Cannot {} {}: {}", verb, path.string(), std::generic_category().message(reason)));
}

}  // namespace

std::optional<std::string> TryReadFile(const std::filesystem::path& path) {
    const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.IsOpen() ? file.ReadAll() : std::nullopt;
}

std::string ReadFile(const std::filesystem::path& path) {
    auto contents = TryReadFile(path);
    if (!contents) Fail("read", path, errno);
    return std::move(*contents);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) Fail("write", path, failure.value());

    std::string draftPath = path.string() + ".XXXXXX";
    const OpenFile draft(mkostemp(draftPath.data(), O_CLOEXEC));
    if (!draft.IsOpen()) Fail("write", path, errno);
    if (!draft.WriteAll(contents) || !draft.Sync() || std::rename(draftPath.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        unlink(draftPath.c_str());
        Fail("write", path, reason);
    }
    // The new name is only safe from a power cut once its folder is on disk too.
    OpenFile(open(folder.c_str(), O_RDONLY | O_CLOEXEC)).Sync();
}

}  // namespace qm
