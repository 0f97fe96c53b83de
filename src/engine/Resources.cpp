/*
 * Finds resource files by path and keeps what was loaded from them. Lookups ask the overlay first
 * and then the index of installed files, so an overlaid file hides an installed one of the same
 * path. FindOrLoad adds a cache for each type on top, whereas Read goes to the file each time.
 * Overlay and caches are process state; the installed index is scanned once, on first use, and
 * then kept.
 */
#include "engine/Resources.h"

#include <map>
#include <set>
#include <unordered_map>

#include "core/Error.h"
#include "core/Files.h"
#include "core/Log.h"
#include "core/ProcessState.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

/// Files by resource path with extension.
using Index = std::map<std::string, fs::path, std::less<>>;
using Cache = std::map<std::string, std::shared_ptr<const void>, std::less<>>;

ProcessState<Index> overlay;
ProcessState<std::unordered_map<std::type_index, Cache>> caches;

fs::path BesideExecutable(const char* name) {
    // The link names the running executable, so the result does not depend on the working
    // directory.
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

Index Scan(const fs::path& folder) {
    Index index;
    std::error_code ignored;
    // Joining an empty name adds the trailing separator, which the cut then removes too: under
    // /a/b, the file /a/b/c/d.png gets the key c/d.png.
    const size_t prefixLength = (folder / "").native().size();
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        if (entry.is_regular_file()) index.emplace(entry.path().native().substr(prefixLength), entry.path());
    }
    return index;
}

Index ScanInstalled() {
    Index index;
    for (const char* root : {"content", "baked"}) {
        std::error_code ignored;
        for (const auto& feature : fs::directory_iterator(BesideExecutable(root), ignored)) {
            Index files = Scan(feature.path());
            // merge moves over just the paths that the index lacks, so what stays behind in files
            // are the duplicates. The first file found wins, and content is scanned before baked.
            index.merge(files);
            for (const auto& [path, file] : files) {
                Log::Error("[Resources] {} has the same path as {}", file.string(), index[path].string());
            }
        }
    }
    return index;
}

const Index& Installed() {
    static const Index index = ScanInstalled();
    return index;
}

}  // namespace

bool Resources::AreInstalled() {
    std::error_code error;
    // On a missing folder is_empty returns false and sets the error, so the error must be tested
    // after each call.
    return !fs::is_empty(BesideExecutable("content"), error) && !error &&
           !fs::is_empty(BesideExecutable("baked"), error) && !error;
}

std::optional<fs::path> Resources::Find(std::string_view path, std::string_view extension) {
    const std::string key = std::string(path).append(extension);
    for (const Index* index : {&std::as_const(*overlay), &Installed()}) {
        if (const auto found = index->find(key); found != index->end()) return found->second;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::Read(std::string_view path, std::string_view extension) {
    const auto file = Find(path, extension);
    return file ? TryReadFile(*file) : std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view prefix, std::string_view extension) {
    std::set<std::string> paths;
    for (const Index* index : {&std::as_const(*overlay), &Installed()}) {
        // Keys are sorted, so those with the prefix stand together from lower_bound on, and the
        // loop may stop at the first that lacks it. The set drops paths that both indexes hold.
        for (auto at = index->lower_bound(prefix); at != index->end() && at->first.starts_with(prefix); ++at) {
            if (at->first.ends_with(extension)) paths.insert(at->first.substr(0, at->first.size() - extension.size()));
        }
    }
    return {paths.begin(), paths.end()};
}

void Resources::Overlay(const fs::path& folder) {
    // A later overlay replaces an earlier one path by path. The caches are not touched, so a
    // resource already cached stays as it was loaded.
    for (auto& [path, file] : Scan(folder)) overlay->insert_or_assign(path, std::move(file));
}

std::shared_ptr<const void> Resources::FindOrLoad(std::type_index type, std::string_view path,
                                                  const std::function<std::shared_ptr<const void>()>& load) {
    // This reference survives a nested load that adds a cache for another type, since
    // unordered_map keeps its elements in place when it grows.
    Cache& cache = (*caches)[type];
    if (const auto found = cache.find(path); found != cache.end()) return found->second;

    std::shared_ptr<const void> loaded;
    try {
        loaded = load();
    } catch (const std::exception& error) {
        Log::Error("[Resources] Cannot load '{}': {}", path, error.what());
    }
    // A failed load is stored as null, so it is logged once and not tried again while the cache
    // lasts.
    return cache[std::string(path)] = loaded;
}

}  // namespace qm
