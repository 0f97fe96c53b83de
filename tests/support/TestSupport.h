#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/Log.h"

namespace qm {

/// What the current test has logged. An error that it neither took nor allowed fails it.
namespace TestLog {

/// How many lines of `level` contain `text`.
int Count(LogLevel level, std::string_view text = "");
/// Whether an error or exception containing `text` was logged; all such are then forgiven and forgotten.
[[nodiscard]] bool TakeError(std::string_view text);
/// Forgives the errors containing `text` that the test logs, earlier or later.
void AllowErrors(std::string_view text = "");

}  // namespace TestLog

/// An empty folder of the current test's own, removed when the test ends.
std::filesystem::path TestFolder();

/// A full disk for as long as it lasts: no file of this process may grow past `bytes`.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t _usual;
};

/// A folder in which no file may be made or removed for as long as it lasts, even by a test run as root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path _folder;
    std::filesystem::perms _usual;
    std::uint32_t _usualCapabilities = 0;
};

}  // namespace qm
