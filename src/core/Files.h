#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// The whole file; none when it is missing or unreadable.
std::optional<std::string> TryReadFile(const std::filesystem::path& path);
/// The whole file. Throws with the path and the reason.
std::string ReadFile(const std::filesystem::path& path);

/// Replaces the file durably, creating its folders. After a crash or a full disk it holds either the old contents
/// or the new, never a part. Throws with the path and the reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace qm
