#include "bake/Rasterizer.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/Error.h"

namespace qm {
namespace {

/// Clear space round a measured sprite, so that its edge is the soft one that was drawn.
constexpr float InkMargin = 2;

[[noreturn]] void Fail(const SpriteRecipe& recipe, std::string_view problem) {
    throw FormatError(fmt::format("{}: error: {}: {}", recipe.Origin, recipe.Name, problem));
}

/// SVG content, seen through a box that is stretched over a number of pixels.
class SvgView {
public:
    SvgView(const SpriteRecipe& recipe, const std::string& content, const Rect& box, Vec2Int size)
        : _recipe(recipe), _size(size) {
        const std::string text =
            fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="{} {} {} {}" )"
                        R"(preserveAspectRatio="none"><g id="ink">{}</g></svg>)",
                        size.x, size.y, box.Min.x, box.Min.y, box.Width(), box.Height(), content);
        GError* error = nullptr;
        _handle.reset(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error));
        Check(error);
    }

    /// In pixels, and generous: clipping is not taken into account.
    Rect InkBounds() const {
        const RsvgRectangle viewport = Viewport();
        RsvgRectangle ink{};
        GError* error = nullptr;
        rsvg_handle_get_geometry_for_layer(_handle.get(), "#ink", &viewport, &ink, nullptr, &error);
        Check(error);
        return Rect::FromSize(Vec2(ink.x, ink.y), Vec2(ink.width, ink.height));
    }

    /// Premultiplied.
    Bitmap Draw() const {
        std::vector<uint32_t> argb(static_cast<size_t>(_size.x) * _size.y);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(argb.data()), CAIRO_FORMAT_ARGB32, _size.x, _size.y, _size.x * 4);
        cairo_t* canvas = cairo_create(surface);
        const RsvgRectangle viewport = Viewport();
        GError* error = nullptr;
        rsvg_handle_render_document(_handle.get(), canvas, &viewport, &error);
        cairo_destroy(canvas);
        cairo_surface_destroy(surface);
        Check(error);

        Bitmap bitmap(_size.x, _size.y);
        const uint32_t* source = argb.data();
        for (int y = _size.y - 1; y >= 0; --y) {
            for (int x = 0; x < _size.x; ++x, ++source) {
                const auto byte = [&](int shift) { return static_cast<uint8_t>(*source >> shift); };
                bitmap.At(x, y) = {byte(16), byte(8), byte(0), byte(24)};
            }
        }
        return bitmap;
    }

private:
    RsvgRectangle Viewport() const { return {0, 0, static_cast<double>(_size.x), static_cast<double>(_size.y)}; }

    void Check(GError* error) const {
        if (!error) return;
        const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, g_error_free);
        Fail(_recipe, error->message);
    }

    const SpriteRecipe& _recipe;
    Vec2Int _size;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> _handle{nullptr, g_object_unref};
};

Vec2Int PixelSize(const SpriteRecipe& recipe, Vec2 size) {
    constexpr int MaxSide = AtlasPixels::MaxSide - 16;
    if (size.x > MaxSide || size.y > MaxSide) Fail(recipe, fmt::format("it is larger than {} pixels", MaxSide));
    return glm::max(Vec2Int(glm::round(size)), 1);
}

/// Notes that a pixel shows `amount` of a slot. Only its two largest shares are kept; a third joins the second.
void AddShare(Color32& mix, int slot, int amount) {
    if (amount <= 0) return;
    if (amount > mix.A) mix.B = static_cast<uint8_t>(slot);
    mix.A = static_cast<uint8_t>(std::min(mix.A + amount, 255));
    if (mix.A > mix.G) mix = {mix.B, mix.A, mix.R, mix.G};
}

/// Whatever a pixel gains when a slot goes from black to a pure colour is that slot's share of it.
Bitmap MapSlots(const SpriteRecipe& recipe, const Rect& box, const Bitmap& base) {
    Bitmap slots(base.Width(), base.Height());
    int firstSlot = 0;
    for (const std::string& drawing : recipe.SlotDrawings) {
        const Bitmap lit = SvgView(recipe, drawing, box, {base.Width(), base.Height()}).Draw();
        for (size_t i = 0; i < lit.Pixels().size(); ++i) {
            const Color32 with = lit.Pixels()[i], without = base.Pixels()[i];
            AddShare(slots.Pixels()[i], firstSlot, with.R - without.R);
            AddShare(slots.Pixels()[i], firstSlot + 1, with.G - without.G);
            AddShare(slots.Pixels()[i], firstSlot + 2, with.B - without.B);
        }
        firstSlot += 3;
    }
    return slots;
}

/// The pixels of a nine-slice picture's middle, and of its borders so near it that filtering or the coarsest level of
/// detail, which averages 8 by 8 pixels, brings them in; none where there is no middle.
std::optional<std::vector<Color32>> MiddleReach(const Bitmap& pixels, const SpriteBorder& border, Vec2 pixelsPerUnit) {
    constexpr int Reach = 16;
    if (border == SpriteBorder{}) return std::nullopt;
    const int left = FloorToInt(border.Left * pixelsPerUnit.x) - Reach;
    const int right = pixels.Width() - CeilToInt(border.Right * pixelsPerUnit.x) + Reach;
    const int top = FloorToInt(border.Top * pixelsPerUnit.y) - Reach;
    const int bottom = pixels.Height() - CeilToInt(border.Bottom * pixelsPerUnit.y) + Reach;
    if (left < 0 || top < 0 || right > pixels.Width() || bottom > pixels.Height() || left >= right || top >= bottom) {
        return std::nullopt;
    }
    std::vector<Color32> middle;
    middle.reserve(static_cast<size_t>(right - left) * (bottom - top));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) middle.push_back(pixels.At(x, y));
    }
    return middle;
}

/// Whether the middle of a nine-slice picture is clear, as far as it can be sampled.
bool HasClearMiddle(const std::optional<std::vector<Color32>>& middle) {
    return middle && std::ranges::all_of(*middle, [](Color32 pixel) { return pixel.A == 0; });
}

/// The one colour of a plain, opaque middle, as far as it can be sampled; none where it has more, or shows through.
std::optional<Color32> SolidMiddle(const std::optional<std::vector<Color32>>& middle) {
    if (!middle || middle->front().A != 255) return std::nullopt;
    const Color32 first = middle->front();
    if (!std::ranges::all_of(*middle, [&](Color32 pixel) { return pixel == first; })) return std::nullopt;
    return first;
}

BakedSprite RasterizeOne(const SpriteRecipe& recipe) {
    const Rect box = MeasureBox(recipe);
    const SpriteBorder& border = recipe.Border;
    if (border.Left + border.Right > box.Width() || border.Bottom + border.Top > box.Height()) {
        Fail(recipe, "its borders are wider than its box");
    }
    const Vec2Int size = PixelSize(recipe, box.Size() * recipe.Scale);
    const Vec2 pivot = (recipe.Pivot.value_or(box.Center()) - box.Min) / box.Size();

    BakedSprite sprite{&recipe,
                       {recipe.Name, {0, 0}, size, box.Size(), {pivot.x, 1 - pivot.y}, border, recipe.PixelsPerUnit}};
    sprite.Pixels.Base = SvgView(recipe, recipe.Drawing, box, size).Draw();
    const auto middle = MiddleReach(sprite.Pixels.Base, border, Vec2(size) / box.Size());
    sprite.Entry.HasClearMiddle = HasClearMiddle(middle);
    // Painted art takes its colours from a palette only when it is drawn.
    if (!recipe.Unpainted) {
        sprite.Entry.SolidMiddle = SolidMiddle(middle);
        // Its cell on the page repeats its edges outwards, so that filtering finds no clear texel at them either.
        sprite.Entry.IsOpaque =
            std::ranges::all_of(sprite.Pixels.Base.Pixels(), [](Color32 pixel) { return pixel.A == 255; });
    }
    sprite.Pixels.Unpainted = recipe.Unpainted;
    if (recipe.Unpainted) sprite.Pixels.Slots = MapSlots(recipe, box, sprite.Pixels.Base);
    return sprite;
}

}  // namespace

Rect MeasureBox(const SpriteRecipe& recipe) {
    if (recipe.Box) return *recipe.Box;

    // Blurs and glows spread beyond the geometry.
    constexpr float Spread = 24;
    // Measuring paints a whole view for every translucent or clipped group, so the view is one pixel; ink outside it
    // counts too. It stays at full scale, because thin strokes have no extent once they are shrunk.
    const Rect ink = SvgView(recipe, recipe.Drawing, {Vec2(0), Vec2(1)}, Vec2Int(1)).InkBounds();
    const Rect rough = Rect{glm::floor(ink.Min), glm::ceil(ink.Max)}.Expanded(Spread);
    const Bitmap trial = SvgView(recipe, recipe.Drawing, rough, PixelSize(recipe, rough.Size())).Draw();

    std::optional<Rect> found;
    for (int y = 0; y < trial.Height(); ++y) {
        for (int x = 0; x < trial.Width(); ++x) {
            if (trial.At(x, y).A == 0) continue;
            const Rect pixel = Rect::FromSize({rough.Min.x + x, rough.Max.y - y - 1}, {1, 1});
            found = found ? found->Union(pixel) : pixel;
        }
    }
    return found.value_or(Rect{}).Expanded(InkMargin);
}

std::vector<BakedSprite> Rasterize(std::span<const SpriteRecipe> recipes) {
    std::vector<BakedSprite> sprites(recipes.size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i; (i = next++) < recipes.size();) sprites[i] = RasterizeOne(recipes[i]);
    };
    std::vector<std::future<void>> workers;
    const size_t count = std::min<size_t>(recipes.size(), std::max(std::thread::hardware_concurrency(), 1u));
    while (workers.size() < count) workers.push_back(std::async(std::launch::async, work));
    for (auto& worker : workers) worker.get();
    return sprites;
}

}  // namespace qm
