#pragma once

#include <filesystem>
#include <string>

namespace qm {

/// What this run of the game was started with.
struct Environment {
    /// The current one; the engine sets it as it starts.
    static Environment& Current();

    std::filesystem::path DataDir;
    std::filesystem::path CloudFile;
    /// A language code that stands in for the device's; empty to ask the device.
    std::string Language;
    /// The link that opened the game, if any.
    std::string Link;
    /// True under tests and the play driver: no window, no sound device, nothing opened on the desktop.
    bool IsHeadless = true;
    /// True when the debug log should say, every frame, where each cat is drawn, for scripts that press the cats.
    bool LogsCatPoints = false;
};

}  // namespace qm
