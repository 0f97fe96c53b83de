#include "engine/render/atlas/AtlasPage.h"

#include "core/Error.h"
#include "core/Log.h"
#include "engine/render/atlas/AtlasFile.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/gl/GpuTexture.h"
#include "engine/render/view/Quality.h"

namespace qm {
namespace {

constexpr int64_t MaxIdlePicturesOfCopy = 120;

}  // namespace

AtlasPage::AtlasPage(std::filesystem::path file, Vec2Int size, bool repeats, bool isPaintable,
                     std::optional<Palette> palette)
    : Texture(size, {.Repeats = repeats, .HasMipmaps = true}),
      _file(std::move(file)),
      _repeats(repeats),
      _isPaintable(isPaintable),
      _palette(palette) {}

AtlasPage::~AtlasPage() {
    PaintedSheets::Instance().Forget(*this);
}

std::optional<PaintedPart> AtlasPage::SharedPartOf(const Palette* palette, const std::function<Rect()>& uv) const {
    if (_repeats || !PaintedSheets::IsShared()) return std::nullopt;
    if (!_isPaintable) palette = nullptr;
    const int64_t now = Gpu::PictureCount();
    if (_source && _sourcePicture != now) _source.reset();

    constexpr int Block = PaintedSheets::Block;
    const Vec2Int whole = (Size() + Block - 1) / Block * Block;
    PaintedSheets& sheets = PaintedSheets::Instance();
    // Art in its own colours is mostly a skeleton's, whose page is on a sheet whole, and then its bounds are not
    // needed.
    if (!palette) {
        if (auto part = sheets.Find(*this, palette, {0, 0}, whole, {})) return part;
    }

    // A margin of a texel or two keeps filtering at the part's edge the page's own.
    const Vec2 size(Size());
    const Rect bounds = uv();
    const Vec2 least = glm::min(bounds.Min, bounds.Max) * size, most = glm::max(bounds.Min, bounds.Max) * size;
    Vec2Int first = glm::max(Vec2Int(glm::floor((least - 2.f) / float(Block))), 0) * Block;
    Vec2Int last = glm::max(Vec2Int(glm::ceil((most + 2.f) / float(Block))) * Block, first + Block);
    // A skeleton's parts spread over most of its page, each kind a little differently: one copy of the whole page
    // serves them all.
    if (const Vec2Int extent = last - first; 2 * extent.x * extent.y > Width() * Height()) {
        first = {0, 0};
        last = whole;
    }
    return sheets.Find(*this, palette, first, last, [&]() -> const AtlasPixels& {
        if (!_source) {
            try {
                _source = AtlasPixels::Read(_file);
            } catch (const Error& error) {
                Log::Error("Cannot load the atlas page {}: {}", _file.string(), error.what());
                _source = AtlasPixels{.Base = Bitmap(Width(), Height())};
            }
            _sourcePicture = now;
        }
        return *_source;
    });
}

const Texture& AtlasPage::Painted(const Palette& palette) const {
    if (!_isPaintable) return *this;
    const int64_t now = Gpu::PictureCount();
    for (PaintedCopy& copy : _copies) {
        if (copy.Page->_palette != palette) continue;
        copy.LastPicture = now;
        return *copy.Page;
    }
    std::erase_if(_copies, [&](const PaintedCopy& copy) { return now - copy.LastPicture > MaxIdlePicturesOfCopy; });
    return *_copies.emplace_back(std::make_unique<AtlasPage>(_file, Size(), _repeats, true, palette), now).Page;
}

Bitmap AtlasPage::Load() const {
    try {
        AtlasPixels page = AtlasPixels::Read(_file);
        if (Vec2Int(page.Base.Width(), page.Base.Height()) != Size()) throw FormatError("It is not the indexed size.");
        return page.Unpainted ? page.Compose(_palette ? &*_palette : nullptr) : std::move(page.Base);
    } catch (const Error& error) {
        Log::Error("Cannot load the atlas page {}: {}", _file.string(), error.what());
        return {Width(), Height()};
    }
}

Bitmap AtlasPage::ReadPixels() const {
    Bitmap pixels = Load();
    pixels.Unpremultiply();
    return pixels;
}

void AtlasPage::Upload(GpuTexture& gpu) const {
    // A band of rows at a time, halved as often as the copy leaves levels out, so that a page of many megabytes never
    // lies whole in main memory beside its copy.
    const int halvings = gpu.SkippedLevels();
    const int band = GpuTexture::BandRows << halvings;
    const Palette* palette = _palette ? &*_palette : nullptr;
    try {
        AtlasRows page(_file);
        if (page.Size() != Size()) throw FormatError("It is not the indexed size.");
        gpu.BeginFilling(HalvedSize(Size(), halvings));
        for (int row = 0; row < Height(); row += band) {
            AtlasPixels rows = page.Next(band);
            Bitmap pixels = rows.Unpainted ? rows.Compose(palette) : std::move(rows.Base);
            gpu.FillRows(row >> halvings, std::move(pixels).HalvedRows(row, Height(), halvings));
        }
        gpu.EndFilling();
    } catch (const Error& error) {
        Log::Error("Cannot load the atlas page {}: {}", _file.string(), error.what());
        const Vec2Int size = HalvedSize(Size(), halvings);
        gpu.Fill(Bitmap(size.x, size.y));
    }
}

}  // namespace qm
