#pragma once

#include <string>
#include <variant>

#include "core/json/Json.h"
#include "data/savedata/SaveDataController.h"
#include "platform/Database.h"
#include "platform/Environment.h"

namespace qm {

/// The save as the disk holds it: what the next start would find if the game were killed now. Null before the first
/// flush.
inline Json SaveOnDisk() {
    Database file(Environment::Current().DataDir / "preferences.db");
    const auto rows =
        file.Run("SELECT value FROM preferences WHERE key = ?", {std::string(SaveDataController::SaveKey)});
    return rows.empty() ? Json() : Json::Parse(std::get<std::string>(rows[0][0]));
}

}  // namespace qm
