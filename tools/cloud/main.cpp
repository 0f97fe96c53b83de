/*
 * Parses the command line, settles which cloud file to use, opens it and runs the chosen command
 * on it; a failure after parsing ends as one line on standard error and exit code 1.
 */
#include <iostream>

#include "app/host/GameOptions.h"
#include "cloud/Operator.h"
#include "core/Log.h"
#include "core/time/Clock.h"

int main(int argc, char** argv) {
    using namespace qm;
    CLI::App app("Runs the local cloud that stands in for Quiltmoor's hosted services.");
    std::filesystem::path file;
    app.add_option("--cloud", file, "The local cloud (default: the one in the game's data folder)")->type_name("FILE");
    const Operator commands(app);
    CLI11_PARSE(app, argc, argv);
    Log::SetFilter(LogLevel::Warning);
    // The file as the line named it, or the game's own.
    const bool isNamed = !file.empty();
    // Declared outside the try so that the IoError handler can still say which file failed, by
    // option or as the game's own.
    std::string named = fmt::format("--cloud '{}'", file.string());
    try {
        if (!isNamed) {
            file = GameOptions::DefaultDataDir() / "cloud.db";
            named = fmt::format("the game's cloud file '{}'", file.string());
        }
        // Asked before the cloud is opened. A refused default file goes through the IoError
        // handler, which puts its name in front; a refused `--cloud` carries its whole message
        // itself.
        if (const auto refusal = LocalCloud::RefusalOf(absolute(file))) {
            if (!isNamed) throw IoError(*refusal);
            throw ArgumentError(
                fmt::format("--cloud wants the local cloud's file, not '{}': {}", file.string(), *refusal));
        }
        LocalCloud cloud(absolute(file), Clock::UtcNow());
        commands.Run(cloud);
        return 0;
    } catch (const IoError& failure) {
        std::cerr << fmt::format("quiltmoor-cloud: {} cannot be used: {}\n", named, LocalCloud::ReasonOf(failure));
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "quiltmoor-cloud: " << error.what() << '\n';
        return 1;
    }
}
