#include "engine/render/atlas/PaintedSheets.h"

#include <stb/stb_rect_pack.h>
#include <algorithm>
#include <array>

#include "engine/render/atlas/AtlasFile.h"
#include "engine/render/atlas/AtlasPage.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/gl/GpuTexture.h"

namespace qm {
namespace {

bool isShared = true;

}  // namespace

/// One shared page, filled with parts of whole blocks, each laid as low and as far left as it goes, so that small parts
/// fill the room beside a tall one. Its pixels stay in main memory, as parts are added to it while it is in use.
class PaintedSheets::Sheet final : public Texture {
public:
    Sheet() : Texture({Side, Side}, {.HasMipmaps = true}), _pixels(Side, Side) {
        stbrp_init_target(&_packing, BlocksASide, BlocksASide, _nodes.data(), BlocksASide);
    }

    /// `size` is in whole blocks.
    std::optional<Vec2Int> Reserve(Vec2Int size) {
        stbrp_rect rect{};
        rect.w = size.x / Block;
        rect.h = size.y / Block;
        if (!stbrp_pack_rects(&_packing, &rect, 1)) return std::nullopt;
        return Vec2Int(rect.x, rect.y) * Block;
    }

    void Write(Vec2Int position, const Bitmap& part) {
        for (int y = 0; y < part.Height(); ++y) {
            std::ranges::copy(part.Pixels().subspan(static_cast<size_t>(y) * part.Width(), part.Width()),
                              &_pixels.At(position.x, position.y + y));
        }
        MarkChanged();
    }

    Bitmap ReadPixels() const override {
        Bitmap pixels = _pixels;
        pixels.Unpremultiply();
        return pixels;
    }

    int64_t LastPicture = 0;

private:
    void Upload(GpuTexture& gpu) const override {
        if (gpu.SkippedLevels() == 0) return gpu.Fill(_pixels);
        Bitmap pixels = _pixels.Halved();
        for (int level = 1; level < gpu.SkippedLevels(); ++level) pixels = pixels.Halved();
        gpu.Fill(pixels);
    }
    bool CanBeHalved() const override { return true; }

    static constexpr int BlocksASide = Side / Block;

    /// Premultiplied, as a page's.
    Bitmap _pixels;
    /// Packed in blocks, which keeps every part on their boundaries.
    stbrp_context _packing{};
    std::array<stbrp_node, BlocksASide> _nodes{};
};

PaintedSheets::PaintedSheets() = default;
PaintedSheets::~PaintedSheets() = default;

PaintedSheets& PaintedSheets::Instance() {
    // Never destroyed, as pages held by statics may go at any point of the process's exit.
    static auto* sheets = new PaintedSheets;
    return *sheets;
}

void PaintedSheets::SetShared(bool shared) {
    isShared = shared;
}

bool PaintedSheets::IsShared() {
    return isShared;
}

size_t PaintedSheets::KeyHash::operator()(const Key& key) const {
    uint64_t mixed = std::hash<const void*>()(key.Page);
    const auto mix = [&](uint64_t value) { mixed = (mixed ^ value) * 0x9E3779B97F4A7C15u; };
    for (int slot = 0; key.Colors && slot < key.Colors->SlotCount(); ++slot) {
        const Color32 color = (*key.Colors)[slot];
        mix(uint64_t{color.R} | uint64_t{color.G} << 8 | uint64_t{color.B} << 16 | uint64_t{color.A} << 24);
    }
    mix(std::hash<Vec2Int>()(key.First));
    mix(std::hash<Vec2Int>()(key.Last));
    return mixed ^ (mixed >> 32);
}

std::optional<PaintedPart> PaintedSheets::Find(const AtlasPage& page, const Palette* palette, Vec2Int first,
                                               Vec2Int last, const std::function<const AtlasPixels&()>& source) {
    const int64_t now = Gpu::PictureCount();
    if (now != _lastSweep) Sweep(now);

    const Key key{&page, palette ? std::optional(*palette) : std::nullopt, first, last};
    auto place = _places.find(key);
    if (place == _places.end()) {
        if (!source) return std::nullopt;
        const std::optional<Place> reserved = Reserve(last - first, palette != nullptr);
        if (!reserved) return std::nullopt;
        const AtlasPixels& pixels = source();
        reserved->Sheet->Write(reserved->Position, pixels.Compose(palette, first, last - first));
        place = _places.emplace(key, *reserved).first;
    }
    const auto& [sheet, position] = place->second;
    sheet->LastPicture = now;
    constexpr float Texel = 1.f / Side;
    return PaintedPart{sheet, Vec2(page.Size()) * Texel, Vec2(position - first) * Texel};
}

std::optional<PaintedSheets::Place> PaintedSheets::Reserve(Vec2Int size, bool mayOpenSheet) {
    if (size.x > Side || size.y > Side) return std::nullopt;
    for (const auto& sheet : _sheets) {
        if (const auto position = sheet->Reserve(size)) return Place{sheet.get(), *position};
    }
    if (!mayOpenSheet) return std::nullopt;
    Sheet& sheet = *_sheets.emplace_back(std::make_unique<Sheet>());
    return Place{&sheet, *sheet.Reserve(size)};
}

void PaintedSheets::Sweep(int64_t now) {
    _lastSweep = now;
    const auto isIdle = [&](const Sheet* sheet) { return now - sheet->LastPicture > MaxIdlePictures; };
    if (std::ranges::none_of(_sheets, [&](const auto& sheet) { return isIdle(sheet.get()); })) return;
    std::erase_if(_places, [&](const auto& entry) { return isIdle(entry.second.Sheet); });
    std::erase_if(_sheets, [&](const auto& sheet) { return isIdle(sheet.get()); });
}

void PaintedSheets::Forget(const AtlasPage& page) {
    if (std::erase_if(_places, [&](const auto& entry) { return entry.first.Page == &page; }) == 0) return;
    // A sheet that holds nothing of a page still there is only room that no one can use.
    std::erase_if(_sheets, [&](const auto& sheet) {
        return std::ranges::none_of(_places, [&](const auto& entry) { return entry.second.Sheet == sheet.get(); });
    });
}

}  // namespace qm
