/*
 * Draws chosen sprites in a grid of equal cells and writes the grid as a PNG. SelectRecipes finds
 * the recipes and scales each one to its cell before Rasterize runs, so the pictures need no
 * resizing afterwards. DrawCell then centres a picture, adds the guides if they are wanted, and
 * puts the name and size below. All drawing goes through one cairo painter, whose current colour
 * or source each helper sets before it draws.
 */
#include "bake/ContactSheet.h"

#include <cairo.h>
#include <fmt/format.h>
#include <algorithm>
#include <memory>

#include "bake/ArtSource.h"
#include "bake/Rasterizer.h"
#include "core/Error.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Painter = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr int Margin = 8;
// Room for the two caption lines, whose baselines lie 14 and 28 pixels below the cell.
constexpr int CaptionHeight = 30;
constexpr int MaxWidth = 1800;
constexpr float MaxZoom = 2;

std::vector<SpriteRecipe> SelectRecipes(ArtLibrary& library, const ContactSheetOptions& options) {
    std::vector<SpriteRecipe> recipes;
    std::set<fs::path> inputs;
    for (const fs::path& source : options.Sources) {
        const fs::path wanted = fs::canonical(source);
        for (const fs::path& file : library.Drawings()) {
            // True when the wanted path is the file itself or a folder above it. Whole path
            // components are compared, so "UI" does not select "UI2/Coin.svg".
            if (std::ranges::mismatch(wanted, file).in1 != wanted.end()) continue;
            std::ranges::move(ReadRecipes(library, file, inputs), std::back_inserter(recipes));
        }
    }
    std::erase_if(recipes,
                  [&](const SpriteRecipe& recipe) { return recipe.Name.find(options.Match) == std::string::npos; });
    // The layout relies on this: with no sprites, the clamp of the columns would have an upper
    // bound below its lower one.
    if (recipes.empty()) throw NotFoundError("error: there are no such sprites");

    for (SpriteRecipe& recipe : recipes) {
        recipe.Box = MeasureBox(recipe);
        // The longer side fills the cell unless that takes more than MaxZoom. With a cell of 200,
        // a box of 400 x 100 gets 0.5, and one of 50 x 20 gets 2 instead of 4.
        recipe.Scale = std::min(MaxZoom, options.Cell / std::max(recipe.Box->Width(), recipe.Box->Height()));
    }
    return recipes;
}

void SetColor(cairo_t* painter, const Color& color) {
    cairo_set_source_rgba(painter, color.R, color.G, color.B, color.A);
}

void DrawPicture(cairo_t* painter, const Bitmap& picture, Vec2 corner) {
    std::vector<uint32_t> argb;
    // The bitmap's rows run from the bottom up and cairo's from the top down, so the last row goes
    // first.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Color32 pixel = picture.At(x, y);
            // Cairo reads this format as one 32-bit number with alpha on top and expects colours
            // already multiplied by alpha; none of that is done here.
            argb.push_back(uint32_t{pixel.A} << 24 | pixel.R << 16 | pixel.G << 8 | pixel.B);
        }
    }
    // The surface uses the memory of argb without copying it, so argb is declared first and
    // outlives it.
    const Surface surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()), CAIRO_FORMAT_ARGB32,
                                            picture.Width(), picture.Height(), picture.Width() * 4),
        cairo_surface_destroy);
    cairo_set_source_surface(painter, surface.get(), corner.x, corner.y);
    cairo_paint(painter);
    // Replaces the picture as the painter's source. Otherwise the painter would hold on to a
    // surface whose pixels are freed on return.
    SetColor(painter, Colors::Clear);
}

void DrawGuides(cairo_t* painter, const BakedSprite& sprite, Vec2 corner) {
    const Vec2 size(sprite.Entry.PixelSize);
    const SpriteBorder& border = sprite.Entry.Border;
    const float zoom = sprite.Recipe->Scale;
    cairo_set_line_width(painter, 1);
    SetColor(painter, Colors::Blue.WithAlpha(0.5f));
    cairo_rectangle(painter, corner.x, corner.y, size.x, size.y);
    // Borders are in the sprite's own units, and the zoom turns them into pixels of the sheet.
    cairo_rectangle(painter, corner.x + border.Left * zoom, corner.y + border.Top * zoom,
                    size.x - (border.Left + border.Right) * zoom, size.y - (border.Top + border.Bottom) * zoom);
    cairo_stroke(painter);

    // The pivot counts upwards from the bottom, the sheet downwards. For a picture of 100 x 60,
    // the pivot (0.5, 0) lies at (50, 60) from the corner.
    const Vec2 pivot = corner + size * Vec2(sprite.Entry.Pivot.x, 1 - sprite.Entry.Pivot.y);
    SetColor(painter, Colors::Magenta);
    cairo_arc(painter, pivot.x, pivot.y, 3, 0, 2 * Pi);
    cairo_fill(painter);
}

/// Centred; a text that is too long loses its start, which its neighbours share.
void DrawCaption(cairo_t* painter, std::string_view text, Vec2 center, int width) {
    cairo_text_extents_t extents;
    // Cutting from the front keeps the end of the text in place, and cairo needs the zero that
    // follows it. So the text must come from a string that ends there. An empty text has no width,
    // which ends the loop.
    for (;; text.remove_prefix(1)) {
        cairo_text_extents(painter, text.data(), &extents);
        if (extents.x_advance <= width) break;
    }
    cairo_move_to(painter, center.x - extents.x_advance / 2, center.y);
    cairo_show_text(painter, text.data());
}

void DrawCell(cairo_t* painter, const BakedSprite& sprite, Vec2 origin, const ContactSheetOptions& options) {
    // Whole-number division keeps the picture on whole pixels, so cairo does not blur it.
    const Vec2 corner = origin + Vec2((options.Cell - sprite.Entry.PixelSize) / 2);
    DrawPicture(painter, sprite.Pixels.Compose(), corner);
    if (options.ShowsGuides) DrawGuides(painter, sprite, corner);

    const Vec2 caption = origin + Vec2(options.Cell / 2, options.Cell + 14);
    SetColor(painter, options.Background.ToHsv().V < 0.5f ? Colors::Cream : Colors::Ink);
    DrawCaption(painter, sprite.Entry.Name, caption, options.Cell);
    DrawCaption(painter, fmt::format("{} x {}", sprite.Entry.Size.x, sprite.Entry.Size.y), caption + Vec2(0, 14),
                options.Cell);
}

}  // namespace

int WriteContactSheet(const fs::path& assets, const ContactSheetOptions& options, const fs::path& png) {
    ArtLibrary library(assets);
    const std::vector<SpriteRecipe> recipes = SelectRecipes(library, options);
    const std::vector<BakedSprite> sprites = Rasterize(recipes);

    const int count = static_cast<int>(sprites.size());
    const Vec2Int pitch = Vec2Int(options.Cell + 2 * Margin) + Vec2Int(0, CaptionHeight);
    // A cell of 200 gives a pitch of 216 x 246 and at most 8 columns. Fewer sprites make a
    // narrower sheet, and a cell wider than MaxWidth still gets one column.
    const int columns = std::clamp(MaxWidth / pitch.x, 1, count);
    // Rounds up: 10 sprites in 8 columns take 2 rows.
    const int rows = (count + columns - 1) / columns;
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * pitch.x, rows * pitch.y),
                          cairo_surface_destroy);
    const Painter painter(cairo_create(surface.get()), cairo_destroy);
    SetColor(painter.get(), options.Background);
    cairo_paint(painter.get());
    cairo_set_font_size(painter.get(), 12);
    for (int i = 0; i < count; ++i) {
        DrawCell(painter.get(), sprites[i], Vec2(Vec2Int(i % columns, i / columns) * pitch + Margin), options);
    }
    // A surface that could not be created, for instance because it is too large, also ends up
    // here.
    if (cairo_surface_write_to_png(surface.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw IoError(fmt::format("error: cannot write {}", png.string()));
    }
    return count;
}

}  // namespace qm
