#pragma once

#include <string_view>

#include "core/json/Json.h"

/// What a phone's system would remember for the game between runs: small JSON files in the data folder's "device".
namespace qm::DeviceFile {

/// Null when the file is missing or damaged.
Json Load(std::string_view name);
/// A failure is only a warning: the value still holds for this run.
void Store(std::string_view name, const Json& contents);

}  // namespace qm::DeviceFile
