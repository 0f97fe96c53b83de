/*
 * Writes one JSON object per line and reads both files back, the older one first. One lock covers
 * the size check, the rename and the write, so the lines of two threads cannot mix and a reader
 * never meets a half-done rotation. Without a data folder the paths stay empty and appending does
 * nothing.
 */
#include "platform/desktop/ServiceJournal.h"

#include <fstream>
#include <string>

#include "core/Error.h"
#include "core/time/Clock.h"
#include "platform/Environment.h"

namespace qm {

ServiceJournal::ServiceJournal(std::string_view name, std::uintmax_t maxBytes) : _maxBytes(maxBytes) {
    const std::filesystem::path& dataDir = Environment::Current().DataDir;
    if (dataDir.empty()) return;
    _file = (dataDir / "services" / name) += ".jsonl";
    _olderFile = (dataDir / "services" / name) += ".old.jsonl";
}

void ServiceJournal::Append(std::string_view kind, const Json& details) {
    if (_isFailing) throw IoError("The service is unavailable.");
    if (_file.empty()) return;

    Json record = Json::Object({{"time", Clock::UtcNow().ToIso()}, {"kind", kind}});
    for (const auto& [key, value] : details.Members()) record.Set(key, value);
    const std::string line = record.Dump() + '\n';

    const std::scoped_lock lock(_gate);
    std::error_code failure;
    const auto size = file_size(_file, failure);
    if (failure) {
        // A size that cannot be read is taken for a missing file; success here clears `failure`,
        // so the write goes ahead.
        create_directories(_file.parent_path(), failure);
    } else if (size + line.size() > _maxBytes) {
        // With a limit of 100, a file of 90 bytes and a line of 11 make 101, so the file replaces
        // the older one and the line starts a new one.
        rename(_file, _olderFile, failure);
    }
    if (failure || !(std::ofstream(_file, std::ios::app) << line << std::flush)) {
        throw IoError("Cannot write " + _file.string());
    }
}

std::vector<Json> ServiceJournal::Read(std::string_view kind) const {
    const std::scoped_lock lock(_gate);
    std::vector<Json> records;
    for (const auto& path : {_olderFile, _file}) {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            auto record = Json::TryParse(line);
            // A line that does not parse, such as one cut short, is skipped without losing the
            // rest.
            if (record && (kind.empty() || (*record)["kind"].StringOr() == kind)) records.push_back(std::move(*record));
        }
    }
    return records;
}

}  // namespace qm
