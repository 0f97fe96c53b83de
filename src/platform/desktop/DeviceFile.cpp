/*
 * Keeps one JSON file per name under the data folder's "device"; with no data folder, loading
 * gives null and storing does nothing, so callers need no check of their own.
 */
#include "platform/desktop/DeviceFile.h"

#include "core/Error.h"
#include "core/Files.h"
#include "core/Log.h"
#include "platform/Environment.h"

namespace qm::DeviceFile {
namespace {

bool HasDataFolder() {
    return !Environment::Current().DataDir.empty();
}

std::filesystem::path PathOf(std::string_view name) {
    return Environment::Current().DataDir / "device" / fmt::format("{}.json", name);
}

}  // namespace

Json Load(std::string_view name) {
    const auto text = HasDataFolder() ? TryReadFile(PathOf(name)) : std::nullopt;
    return Json::TryParse(text.value_or("")).value_or(nullptr);
}

void Store(std::string_view name, const Json& contents) {
    try {
        // Only `IoError` is turned into a warning; any other exception reaches the caller.
        if (HasDataFolder()) WriteFileAtomically(PathOf(name), contents.Dump());
    } catch (const IoError& error) {
        Log::Warning("[Device] {}", error.what());
    }
}

}  // namespace qm::DeviceFile
