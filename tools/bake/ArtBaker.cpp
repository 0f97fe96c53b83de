/*
 * Groups the drawings by folder and bakes each folder into a directory of its own under Pages,
 * unless the stamp stored there still matches its sources. A baked directory holds the page files,
 * its part of the index and the stamp. BakeArt joins the parts into one index, deletes directories
 * whose source folder has no drawings left, and reports sprite names that are used twice. An Error
 * from one folder is collected, so the other folders still get baked.
 */
#include "bake/ArtBaker.h"

#include <fmt/format.h>
#include <map>
#include <set>
#include <sstream>

#include "bake/ArtSource.h"
#include "bake/Packer.h"
#include "core/Error.h"
#include "core/Files.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

/// Raise it when the same source would bake differently.
constexpr int BakerVersion = 6;

/// The baked pages of one source folder, with a record of the files that they were made from.
class BakedFolder {
public:
    BakedFolder(ArtLibrary& library, const fs::path& output, const fs::path& folder, std::vector<fs::path> drawings)
        : _library(library), _drawings(std::move(drawings)) {
        std::string name = folder.lexically_relative(library.Folder()).generic_string();
        // "UI/Icons" becomes "UI+Icons", so a nested source folder still lies directly under
        // Pages, where BakeArt lists without descending.
        std::ranges::replace(name, '/', '+');
        _name = "Pages/" + name;
        _folder = output / _name;
    }

    const fs::path& Folder() const { return _folder; }
    // After a bake that failed while reading or packing, this is still the part of the last good
    // one.
    std::string Index() const { return TryReadFile(_folder / "pages.part").value_or(""); }

    // Stamps the present drawings together with the files recorded last time, so a new, changed or
    // deleted file makes the texts differ. Without a stamp the recorded text is empty, and the
    // folder gets baked.
    bool IsCurrent() const {
        const std::string recorded = TryReadFile(_folder / "inputs.stamp").value_or("");
        std::set<fs::path> inputs(_drawings.begin(), _drawings.end());
        std::istringstream lines(recorded);
        for (std::string line; std::getline(lines, line);) {
            inputs.insert(_library.Folder() / line.substr(0, line.find('\t')));
        }
        return Stamp(inputs) == recorded;
    }

    /// Returns the number of sprites.
    int Bake() const {
        std::set<fs::path> inputs;
        std::vector<SpriteRecipe> recipes;
        for (const fs::path& file : _drawings) {
            std::ranges::move(ReadRecipes(_library, file, inputs), std::back_inserter(recipes));
        }
        const std::string stamp = Stamp(inputs);
        // Reading and packing come before the removal below, so art that fails there leaves the
        // old pages in place.
        std::vector<PackedPage> pages = Pack(Rasterize(recipes));

        fs::remove_all(_folder);
        fs::create_directories(_folder);
        std::vector<AtlasPageInfo> index;
        for (PackedPage& page : pages) {
            const std::string file = fmt::format("{}.page", index.size());
            page.Pixels.Write(_folder / file);
            index.emplace_back(std::move(page.Info)).File = _name + "/" + file;
        }
        WriteFileAtomically(_folder / "pages.part", AtlasIndex::Format(index));
        // Written last: a bake that is cut short after the removal leaves no stamp, and so is done
        // again.
        WriteFileAtomically(_folder / "inputs.stamp", stamp);
        return static_cast<int>(recipes.size());
    }

private:
    std::string Stamp(const std::set<fs::path>& inputs) const {
        std::string stamp;
        for (const fs::path& file : inputs) {
            // A file that is gone gives values that no file has.
            std::error_code missing;
            stamp += fmt::format("{}\t{} {} {}\n", file.lexically_relative(_library.Folder()).generic_string(),
                                 fs::last_write_time(file, missing).time_since_epoch().count(),
                                 fs::file_size(file, missing), BakerVersion);
        }
        return stamp;
    }

    ArtLibrary& _library;
    std::vector<fs::path> _drawings;
    std::string _name;
    fs::path _folder;
};

void CheckNamesAreUnique(const std::string& index, BakeReport& report) {
    std::map<std::string, std::string> folders;
    for (const AtlasPageInfo& page : AtlasIndex::Parse(index)) {
        std::string folder = fs::path(page.File).parent_path().filename().string();
        std::ranges::replace(folder, '+', '/');
        for (const AtlasEntry& entry : page.Entries) {
            // emplace keeps the first folder, so a third use is also reported against the first.
            if (const auto [first, isNew] = folders.emplace(entry.Name, folder); !isNew) {
                report.Errors.push_back(
                    fmt::format("error: the sprite '{}' is drawn in {} and in {}", entry.Name, first->second, folder));
            }
        }
    }
}

}  // namespace

BakeReport BakeArt(const fs::path& assets, const fs::path& output) {
    ArtLibrary library(assets);
    std::map<fs::path, std::vector<fs::path>> drawingsByFolder;
    for (const fs::path& file : library.Drawings()) drawingsByFolder[file.parent_path()].push_back(file);

    fs::create_directories(output / "Pages");
    std::set<fs::path> abandoned(fs::directory_iterator(output / "Pages"), {});
    BakeReport report;
    std::string index;
    for (auto& [source, drawings] : drawingsByFolder) {
        const BakedFolder folder(library, output, source, std::move(drawings));
        // Done before baking, so that a folder whose bake fails keeps its old output.
        abandoned.erase(folder.Folder());
        try {
            if (!folder.IsCurrent()) {
                report.BakedSprites += folder.Bake();
                ++report.BakedFolders;
            }
        } catch (const Error& error) {
            report.Errors.push_back(error.what());
        }
        index += folder.Index();
    }
    for (const fs::path& folder : abandoned) fs::remove_all(folder);

    CheckNamesAreUnique(index, report);
    const fs::path indexFile = output / fmt::format("{}{}", AtlasIndex::ResourcePath, AtlasIndex::Extension);
    // The map's fixed order gives equal text for equal parts, and an index that has not changed
    // keeps its write time.
    if (TryReadFile(indexFile) != index) WriteFileAtomically(indexFile, index);
    return report;
}

}  // namespace qm
