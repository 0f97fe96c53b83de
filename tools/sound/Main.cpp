// Bakes every tune and effect recipe. A sound is rendered once per machine: it is kept in a cache under the digest of
// its recipe, and copied from there.

#include <fmt/format.h>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "Recipe.h"
#include "Render.h"
#include "core/Encoding.h"
#include "core/Files.h"
#include "core/Random.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr int Workers = 3;

// The name and origin stay out of the key, so a renamed sound finds its old file. Source goes last
// because it alone may hold spaces, which keeps the fields before it distinct.
fs::path CachedFile(const Recipe& recipe, const fs::path& cache) {
    const std::string key =
        fmt::format("{} {} {} {} {}", RenderVersion, recipe.IsTune, recipe.Loops, recipe.GainDecibels, recipe.Source);
    return cache / (ToHex(Sha256(key)) + ".ogg");
}

fs::path BakedFile(const Recipe& recipe, const fs::path& output) {
    return output / (recipe.Name + ".ogg");
}

// An exception that left a worker's thread would end the program, so it becomes a message and a
// false here, and the other recipes still get baked.
bool TryBake(const Recipe& recipe, const fs::path& output, const fs::path& cache) try {
    const fs::path cached = CachedFile(recipe, cache);
    if (!fs::exists(cached)) {
        // The scratch folder lies inside the cache, so creating it also creates the cache, and the
        // rename that ends Encode stays within one folder tree.
        const Studio studio(cache / NewId());
        studio.Encode(Render(recipe, studio), cached);
    }
    const fs::path baked = BakedFile(recipe, output);
    if (TryReadFile(baked) != ReadFile(cached)) {
        fs::create_directories(baked.parent_path());
        fs::copy_file(cached, baked, fs::copy_options::overwrite_existing);
    }
    return true;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}: error: {}: {}\n", recipe.Origin, recipe.Name, error.what());
    return false;
}

void RemoveStale(const std::vector<Recipe>& recipes, const fs::path& output) {
    std::set<fs::path> stale;
    // Files are collected first and removed later, so the tree does not change while it is being
    // walked.
    for (const auto& entry : fs::recursive_directory_iterator(output)) {
        if (entry.path().extension() == ".ogg") stale.insert(entry);
    }
    for (const Recipe& recipe : recipes) stale.erase(BakedFile(recipe, output));
    for (const fs::path& file : stale) fs::remove(file);
}

bool BakeAll(const fs::path& assets, const fs::path& output, const fs::path& cache) {
    // Reading comes first: a broken recipe throws before any output is removed.
    const std::vector<Recipe> recipes = ReadRecipes(assets);
    fs::create_directories(output);
    RemoveStale(recipes, output);

    std::atomic<size_t> next = 0;
    std::atomic<bool> succeeded = true;
    std::vector<std::jthread> workers;
    for (int worker = 0; worker < Workers; ++worker) {
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, and a worker stops at
            // its first index past the end.
            for (size_t index = next++; index < recipes.size(); index = next++) {
                if (!TryBake(recipes[index], output, cache)) succeeded = false;
            }
        });
    }
    // Destroying a jthread joins it, so the result is read only after the last recipe is done.
    workers.clear();
    return succeeded;
}

}  // namespace
}  // namespace qm

int main(int count, char** arguments) try {
    if (count != 4) {
        fmt::print(stderr, "usage: quiltmoor-bake-sound ASSETS OUTPUT CACHE\n");
        return 2;
    }
    return qm::BakeAll(arguments[1], arguments[2], arguments[3]) ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return 1;
}
