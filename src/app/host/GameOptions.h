#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Math.h"
#include "platform/Environment.h"

namespace CLI {
class App;
}

namespace qm {

/// The command line that the game and the play driver share.
struct GameOptions {
    /// None when the line asked for the help or the version, which has then been printed. A bad line throws.
    static std::optional<GameOptions> Parse(int argc, const char* const* argv, const std::string& description,
                                            const std::function<void(CLI::App&)>& addOptions = {});
    static std::filesystem::path DefaultDataDir();

    Environment Launch;
    Vec2Int ScreenSize{540, 960};
};

}  // namespace qm
