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
    try {
        if (const auto refusal = file.empty() ? std::nullopt : LocalCloud::RefusalOf(absolute(file))) {
            throw ArgumentError(
                fmt::format("--cloud wants the local cloud's file, not '{}': {}", file.string(), *refusal));
        }
        LocalCloud cloud(file.empty() ? GameOptions::DefaultDataDir() / "cloud.db" : absolute(file), Clock::UtcNow());
        commands.Run(cloud);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "quiltmoor-cloud: " << error.what() << '\n';
        return 1;
    }
}
