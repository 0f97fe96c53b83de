#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/json/Json.h"

namespace qm {

/// What a hosted service would have received, as JSON lines in the data folder's "services": nothing leaves the
/// machine. A full file becomes the one older file, so the pair never grows past twice the limit. Any thread may use
/// it.
class ServiceJournal {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 512 * 1024;

    explicit ServiceJournal(std::string_view name, std::uintmax_t maxBytes = DefaultMaxBytes);

    /// Adds a line of the time, `kind` and the members of `details`. Throws `IoError` when it cannot.
    void Append(std::string_view kind, const Json& details = {});
    /// The lines of `kind` that are still kept, oldest first; of every kind when it is empty.
    std::vector<Json> Read(std::string_view kind = {}) const;
    /// While it is failing every `Append` throws, as a service in trouble would.
    void SetFailing(bool failing) { _isFailing = failing; }

private:
    std::filesystem::path _file;
    std::filesystem::path _olderFile;
    std::uintmax_t _maxBytes;
    std::atomic<bool> _isFailing = false;
    mutable std::mutex _gate;
};

}  // namespace qm
