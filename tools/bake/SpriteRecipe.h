#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/material/Palette.h"

namespace qm {

class ArtLibrary;

/// All that is needed to draw one sprite, with no tie to its file. Coordinates are the drawing's own: y points down.
struct SpriteRecipe {
    std::string Name;
    /// "file:line", for errors.
    std::string Origin;
    /// Sprites of one family (a sheet, or one variant of it) are packed side by side.
    std::string Family;

    /// Plain SVG content. Paintable art has every slot black here.
    std::string Drawing;
    /// Paintable art again, with slots 0 to 2 as pure red, green and blue; then slots 3 to 5; and so on.
    std::vector<std::string> SlotDrawings;
    std::optional<Palette> Unpainted;

    std::optional<Rect> Box;
    std::optional<Vec2> Pivot;
    SpriteBorder Border;
    float PixelsPerUnit = Sprite::DefaultPixelsPerUnit;
    float Scale = 1;
    bool Repeats = false;
    /// Kept on one page with the rest of its sheet, or of its folder, so that they are one draw call.
    bool IsDrawnTogether = false;
};

/// The sprites of a file. Every file that they draw on is added to `inputs`. Throws with the file and line of a
/// mistake.
std::vector<SpriteRecipe> ReadRecipes(ArtLibrary& library, const std::filesystem::path& file,
                                      std::set<std::filesystem::path>& inputs);

}  // namespace qm
