/*
 * Command line of the baker, with one subcommand that bakes an assets folder and one that draws a
 * contact sheet. The parser fills variables that outlive it, and the chosen subcommand decides
 * which function receives them. Failures end up on stderr with exit code 1, whether they were
 * gathered in a report or thrown.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <filesystem>

#include "bake/ArtBaker.h"
#include "bake/ContactSheet.h"
#include "core/Error.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

int RunArt(const fs::path& assets, const fs::path& output) {
    const BakeReport report = BakeArt(assets, output);
    for (const std::string& error : report.Errors) fmt::print(stderr, "{}\n", error);
    // Errors do not hide what was baked, so a run can print both and still return 1. A run that
    // bakes no folder prints no count.
    if (report.BakedFolders > 0)
        fmt::print("Baked {} sprites in {} folders\n", report.BakedSprites, report.BakedFolders);
    return report.Errors.empty() ? 0 : 1;
}

/// The nearest folder named "assets" that holds `source`.
fs::path AssetsFolderOf(const fs::path& source) {
    // canonical makes the path absolute and throws if it does not exist. The walk starts at the
    // source itself, so the assets folder can be given directly, and stops at the filesystem root,
    // which has no relative part.
    for (fs::path folder = fs::canonical(source); folder.has_relative_path(); folder = folder.parent_path()) {
        if (folder.filename() == "assets") return folder;
    }
    throw ArgumentError(fmt::format("error: {} is not in an assets folder", source.string()));
}

int RunSheet(ContactSheetOptions options, const std::string& background, const fs::path& png) {
    if (!background.empty()) {
        // An empty text means the option was not given, and the default of ContactSheetOptions
        // stands.
        const auto color = Color::Parse(background);
        if (!color) throw ArgumentError(fmt::format("error: '{}' is not a colour", background));
        options.Background = *color;
    }
    // Only the first source picks the assets folder, even when several are given. The list is
    // never empty here, because the parser requires it.
    const int count = WriteContactSheet(AssetsFolderOf(options.Sources.front()), options, png);
    fmt::print("{} sprites on {}\n", count, png.string());
    return 0;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    CLI::App app("Bakes Quiltmoor's drawings into atlases, or lays them out to be looked at.");
    app.require_subcommand(1);

    // Both subcommands write to `output`, which works because exactly one of them may be given.
    std::filesystem::path assets, output;
    CLI::App* art = app.add_subcommand("art", "Bake what has changed");
    art->add_option("assets", assets)->required()->check(CLI::ExistingDirectory);
    art->add_option("output", output)->required();

    qm::ContactSheetOptions options;
    std::string background;
    CLI::App* sheet = app.add_subcommand("sheet", "Make a contact sheet");
    sheet->add_option("sources", options.Sources, "SVG files and folders")->required()->check(CLI::ExistingPath);
    sheet->add_option("-o,--output", output, "The PNG to write")->required();
    sheet->add_option("--cell", options.Cell, "The side of a cell in pixels")->check(CLI::Range(16, 2000));
    sheet->add_option("--match", options.Match, "Only sprites whose path contains this");
    sheet->add_option("--background", background, "A colour such as #A9D68F");
    sheet->add_flag("--guides", options.ShowsGuides, "Show boxes, borders and pivots");

    // Returns from main by itself after a bad argument or a request for help.
    CLI11_PARSE(app, argc, argv);
    try {
        return art->parsed() ? qm::RunArt(assets, output) : qm::RunSheet(options, background, output);
    } catch (const std::exception& error) {
        // Printed as it is, since the messages thrown in this program's own code already carry
        // their "error:".
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
