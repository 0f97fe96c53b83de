/*
 * Collects the recipes from the asset tree into one list sorted by name. ReadRecipes visits each
 * feature folder and passes its files to ReadSource, which takes an .abc file as one looping tune
 * and a .sounds file as one effect per line, parsed by ReadEffect. Files with other extensions are
 * ignored. Layers and notes are kept as text and not checked at this stage.
 */
#include "Recipe.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/Error.h"
#include "core/Files.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

/// `name [loop] [-6dB] = layers`
Recipe ReadEffect(const std::string& line, const fs::path& folder, const std::string& origin) {
    const size_t equals = line.find('=');
    const std::vector<std::string> head = Split(line.substr(0, equals), ' ', {.SkipEmpty = true});
    // A leading slash would make the path join drop the folder, and ".." could climb out of it.
    // The check for a missing '=' must come before Source is cut at `equals + 1`.
    if (equals == std::string::npos || head.empty() || head[0].starts_with('/') || ContainsText(head[0], "..")) {
        throw FormatError(fmt::format("{}: expected \"name = recipe\"", origin));
    }
    Recipe recipe{(folder / head[0]).generic_string(), origin, Trim(line.substr(equals + 1))};
    for (const std::string& option : std::span(head).subspan(1)) {
        const auto gain = option.ends_with("dB") ? ParseFloat(option.substr(0, option.size() - 2)) : std::nullopt;
        if (option == "loop") {
            recipe.Loops = true;
        } else if (gain) {
            recipe.GainDecibels = *gain;
        } else {
            throw FormatError(fmt::format("{}: \"{}\" is neither \"loop\" nor a gain such as -6dB", origin, option));
        }
    }
    return recipe;
}

void ReadSource(const fs::path& file, fs::path resource, std::vector<Recipe>& recipes) {
    if (file.extension() == ".abc") {
        recipes.push_back({resource.replace_extension().generic_string(), file.string(), ReadFile(file), true, true});
    } else if (file.extension() == ".sounds") {
        int number = 0;
        for (const std::string& line : Split(ReadFile(file), '\n', {.Trim = true})) {
            // The number goes up before the line is judged, so comment lines count too and the
            // origin points at the right line.
            const std::string origin = fmt::format("{}:{}", file.string(), ++number);
            if (!line.empty() && !line.starts_with('#')) {
                recipes.push_back(ReadEffect(line, resource.parent_path(), origin));
            }
        }
    }
}

}  // namespace

std::vector<Recipe> ReadRecipes(const fs::path& assets) {
    std::vector<Recipe> recipes;
    std::error_code missing;
    // With an error code, a folder that cannot be opened yields no entries instead of throwing, so
    // a missing `assets` gives an empty list.
    for (const auto& feature : fs::directory_iterator(assets, missing)) {
        for (const auto& entry : fs::recursive_directory_iterator(feature, missing)) {
            // The feature's own name drops out: garden/sounds/bird.abc becomes sounds/bird, so two
            // features can claim the same name.
            ReadSource(entry, entry.path().lexically_relative(feature), recipes);
        }
    }
    // Sorting puts equal names side by side, which the search for twins relies on.
    std::ranges::sort(recipes, {}, &Recipe::Name);
    if (const auto twin = std::ranges::adjacent_find(recipes, {}, &Recipe::Name); twin != recipes.end()) {
        throw FormatError(fmt::format("{}: {} is also made by {}", twin->Origin, twin->Name, twin[1].Origin));
    }
    return recipes;
}

}  // namespace qm
