#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm {

/// How one sound is made.
struct Recipe {
    /// Its resource path.
    std::string Name;
    /// The file and line that it was read from.
    std::string Origin;
    /// A whole ABC tune, or the layers of an effect.
    std::string Source;
    bool IsTune = false;
    bool Loops = false;
    /// Relative to the level of all sounds of its kind.
    float GainDecibels = 0;
};

/// Every tune and effect under the feature folders of `assets`. Throws, naming the file and line, on a broken line
/// or a name used twice.
std::vector<Recipe> ReadRecipes(const std::filesystem::path& assets);

}  // namespace qm
