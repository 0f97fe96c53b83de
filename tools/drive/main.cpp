/*
 * Runs the game from a script, read from a file or from standard input, with chance and time
 * settled by the command line. Options are parsed first, then the clock is set, and only then is
 * the driver built and the script run.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "core/time/Clock.h"
#include "drive/Script.h"

int main(int argc, char** argv) {
    using namespace qm;
    return RunProgram("quiltmoor-drive", [&] {
        uint64_t seed = 1;
        bool isVerbose = false;
        std::string clock, script;
        const auto options =
            GameOptions::Parse(argc, argv, "Plays Quiltmoor off screen from a script.", [&](CLI::App& app) {
                app.add_option("--seed", seed, "The seed of all chance (default: 1)")->type_name("N");
                app.add_option("--clock", clock, "When the script starts (default: now)")->type_name("ISO_UTC");
                app.add_flag("--verbose", isVerbose, "Show debug lines of the log too");
                app.add_option("script", script, "The script; - is standard input")->required();
                app.footer(Script::Help());
            });
        if (!options) return;

        const auto start = clock.empty() ? Clock::UtcNow() : DateTime::TryParseUtc(clock);
        if (!start) throw ArgumentError("--clock wants a time such as 2026-06-10T12:00:00Z");
        // Set before the driver is built, so that nothing it starts reads the real time.
        Clock::UseVirtual(*start);

        Driver driver(*options, seed);
        if (isVerbose) driver.ShowWholeLog();
        script == "-" ? Script::Run(driver, std::cin, "-") : Script::RunFile(driver, script);
        driver.Finish();
    });
}
