/*
 * Turns the command line into GameOptions. Parse declares the shared options, lets the caller add
 * its own, and then checks the size and the paths, so that a bad value is refused with an
 * ArgumentError before anything uses it.
 */
#include "app/host/GameOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "core/Error.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "platform/Device.h"
#include "platform/localcloud/server/LocalCloud.h"

namespace qm {
namespace {

constexpr int SmallestSide = 120;
constexpr int LargestSide = 8192;

// A side that is not a number becomes 0, which lies below SmallestSide and so fails the range
// check. "540x960" gives (540, 960). A lone "540" yields one piece that is both front and back,
// which only the count of pieces refuses.
Vec2Int ParseSize(const std::string& text) {
    const auto sides = Split(text, 'x');
    const Vec2Int size(ParseInt(sides.front()).value_or(0), ParseInt(sides.back()).value_or(0));
    if (sides.size() != 2 || glm::clamp(size, SmallestSide, LargestSide) != size) {
        throw ArgumentError(
            fmt::format("--size wants WIDTHxHEIGHT, each from {} to {}, not '{}'", SmallestSide, LargestSide, text));
    }
    return size;
}

/// An empty name would quietly stand for the default, so it is refused as the line gives it.
std::filesystem::path NamedPath(const std::string& option, const std::string& text) {
    if (text.empty()) throw ArgumentError(fmt::format("{} wants a path, not an empty one", option));
    // Made absolute at once, so that a later change of the working folder cannot move it.
    return std::filesystem::absolute(text);
}

/// The database keeps its journal beside the file, so a device or a folder cannot be it, and the cloud would write its
/// tables into another store.
std::filesystem::path CloudFileOf(const std::string& text) {
    std::filesystem::path file = NamedPath("--cloud", text);
    if (const auto refusal = LocalCloud::RefusalOf(file)) {
        throw ArgumentError(fmt::format("--cloud wants the local cloud's file, not '{}': {}", text, *refusal));
    }
    return file;
}

}  // namespace

std::filesystem::path GameOptions::DefaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls through to HOME. With
    // HOME=/home/me the save lives in a folder under /home/me/.local/share.
    if (dataHome && *dataHome == '/') return std::filesystem::path(dataHome) / "quiltmoor";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw ArgumentError("there is no home folder; name a data folder with --data-dir");
    return std::filesystem::path(home) / ".local/share/quiltmoor";
}

// Gives nothing when the line asked only for the help or the version, which has then been printed;
// the caller has no game to start.
std::optional<GameOptions> GameOptions::Parse(int argc, const char* const* argv, const std::string& description,
                                              const std::function<void(CLI::App&)>& addOptions) {
    GameOptions options;
    std::string dataDir, cloudFile, size = "540x960";
    CLI::App app(description);
    app.set_version_flag("--version", fmt::format("{} {}", BuildInfo::ProductName, BuildInfo::Version));
    app.add_option("--data-dir", dataDir, "Where the save lives (default: the XDG data folder)")->type_name("DIR");
    app.add_option("--cloud", cloudFile, "The local cloud (default: inside the data folder)")->type_name("FILE");
    app.add_option("--size", size, "The screen's size (default: 540x960)")->type_name("WxH");
    app.add_option("--language", options.Launch.Language, "The device's language, as en, ko or zh-TW")
        ->type_name("CODE");
    app.add_option("--link", options.Launch.Link, "Open the game through this link")->type_name("URL");
    app.add_flag("--log-cat-points", options.Launch.LogsCatPoints,
                 "Writes to the debug log, every frame, the window's pixels where each cat can be pressed");
    // The caller's options must be added before the parse, or the line would be refused for naming
    // them and --help would not list them.
    if (addOptions) addOptions(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& request) {
        app.exit(request);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw ArgumentError(fmt::format("{} (see --help)", error.what()));
    }
    options.ScreenSize = ParseSize(size);
    // The count tells an option left out from one given empty: no --data-dir takes the default,
    // while an empty one reaches NamedPath and is refused. The default is worked out only when
    // needed, so a named folder works without HOME.
    options.Launch.DataDir = app.count("--data-dir") ? NamedPath("--data-dir", dataDir) : DefaultDataDir();
    if (app.count("--cloud")) options.Launch.CloudFile = CloudFileOf(cloudFile);
    return options;
}

}  // namespace qm
