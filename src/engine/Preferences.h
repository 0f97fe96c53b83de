#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"

namespace qm {

/// Why a flush left the file as it was: no room on the disk, or anything else that kept it from being written (a
/// folder or a file that may not be written, a failing disk).
QM_ENUM(FlushFailure, None, DiskFull, CannotWrite);

/// The device-local store of settings, flags and the save: preferences.db in the data folder. A write changes memory
/// only; `Flush` makes all of them durable together. A key that is missing or of another type gives the fallback.
class Preferences {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    /// Stored as the integer 1 or 0.
    static bool GetBool(std::string_view key, bool fallback = false) { return GetInt(key, fallback) == 1; }

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string value);
    static void SetBool(std::string_view key, bool value) { SetInt(key, value); }
    static void DeleteKey(std::string_view key);

    /// The text that the file holds for the key, as a start after a kill now would read it: that of the last flush,
    /// not one that waits in memory. None where the file holds no text under the key.
    static std::optional<std::string> ReadFlushedString(std::string_view key);

    /// The file was damaged when it was opened, and not all that it held could be read. What could is kept; the file
    /// itself is set aside beside the new one.
    static bool HasLostSomeOnOpening();

    /// Opens the store now, or tries again after it failed to open. Until it has opened, settings read as their
    /// fallbacks, writes stay in memory and `Flush` fails, so that no reader of a setting hears of a broken file; this
    /// throws `IoError`, naming the file, instead.
    static void Open();

    /// One durable transaction. When it fails, as on a full disk, that is logged, the file keeps its old contents and
    /// the changes wait for the next flush.
    static bool Flush();
    /// Why the last flush failed; `None` once one succeeded.
    static FlushFailure LastFlushFailure();
};

}  // namespace qm
