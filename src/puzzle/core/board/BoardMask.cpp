/*
 * Reads a board's shape from rows of text into a set of cells, and can list the gaps in its
 * rectangle. Cells count from the bottom left, while the text starts at the top.
 */
#include "puzzle/core/board/BoardMask.h"

#include "core/text/Strings.h"
#include "engine/Resources.h"

namespace qm {

BoardMask BoardMask::Parse(std::string_view text) {
    // Blank lines vanish here, so an empty row of the board needs some character other than "#" to
    // keep its height.
    const std::vector<std::string> rows = SplitAny(text, "\r\n", {.SkipEmpty = true});
    BoardMask mask;
    mask.Size.y = static_cast<int>(rows.size());
    for (int y = 0; y < mask.Size.y; ++y) {
        // Flips the rows: "##" above "#." gives (0,0), (0,1) and (1,1), and leaves (1,0) excluded.
        const std::string& row = rows[mask.Size.y - 1 - y];
        mask.Size.x = std::max(mask.Size.x, static_cast<int>(row.size()));
        for (int x = 0; x < std::ssize(row); ++x) {
            if (row[x] == '#') mask.ValidPoints.emplace(x, y);
        }
    }
    return mask;
}

std::shared_ptr<const BoardMask> BoardMask::Load(std::string_view path) {
    return Resources::Cached<const BoardMask>(path, [path] {
        const auto text = Resources::Read(path, ".mask");
        return text ? std::make_shared<BoardMask>(Parse(*text)) : nullptr;
    });
}

GridPointSet BoardMask::ExcludedPoints() const {
    GridPointSet excluded;
    for (int y = 0; y < Size.y; ++y) {
        for (int x = 0; x < Size.x; ++x) {
            if (!ValidPoints.contains({x, y})) excluded.emplace(x, y);
        }
    }
    return excluded;
}

}  // namespace qm
