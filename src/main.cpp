/*
 * Starts the game in a window: it parses the options, applies the log level, builds the game,
 * opens the window, boots, and then runs the loop. All of it happens inside RunProgram, whose
 * result is the exit code.
 */
#include <CLI/CLI.hpp>
#include <map>

#include "app/host/Game.h"
#include "core/Error.h"
#include "engine/WindowLoop.h"
#include "engine/render/view/Display.h"
#include "framework/core/LogPolicy.h"
#include "platform/Device.h"

int main(int argc, char** argv) {
    using namespace qm;
    return RunProgram("quiltmoor", [&] {
        const std::map<std::string, LogLevel> levels{
            {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning}};
        std::optional<LogLevel> kept;
        auto options = GameOptions::Parse(
            argc, argv, "Quiltmoor: an arrow puzzle whose coins build a town of cats.", [&](CLI::App& app) {
                app.add_option_function<std::string>(
                       "--log", [&](const std::string& level) { kept = levels.at(level); },
                       "Writes the log's lines of this level and worse, whatever the build, to measure the game by")
                    ->check(CLI::IsMember({"debug", "info", "warning"}))
                    ->type_name("LEVEL");
            });
        // Without options the run ends here, before any game is built.
        if (!options) return;
        if (kept) LogPolicy::KeepFrom(*kept);
        // Set after parsing, so it overrides whatever the options held.
        options->Launch.IsHeadless = false;

        Game game(*options);
        // Without a window nobody could play, and the save would change unseen.
        if (!Display::IsAvailable()) {
            throw NotSupportedError("there is no display to open the window on; ./run.sh plays the opening off screen");
        }
        Display::OpenWindow(std::string(BuildInfo::ProductName), options->ScreenSize);
        game.Boot();
        RunInWindow(game.TheEngine());
        game.CheckStarted();
    });
}
