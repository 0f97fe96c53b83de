/*
 * Stores atlas pages as run-length packed pixels and their sprite index as text. A page file is a
 * raw header, the picture's runs and, for paintable art, the index map's runs. AtlasRows decodes
 * bands through one Runs reader for the picture and another for the map, which stay in step
 * because Next takes the same number of pixels from both. AtlasPixels::Read is one band of full
 * height, and Compose adds the palette's colours. Writers and readers mirror each other, so a
 * change to the order or types on one side needs the same on the other.
 */
#include "engine/render/atlas/AtlasFile.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "core/Error.h"

namespace qm {
namespace {

struct PageHeader {
    static constexpr std::array<char, 4> Signature{'Q', 'M', 'A', '1'};

    std::array<char, 4> Magic = Signature;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t SlotCount = 0;
    std::array<Color32, Palette::MaxSlots> Unpainted;
};

/// Felt is flat colour, so run lengths pack it well and unpack at the speed of memory.
struct RunHeader {
    uint16_t Literals = 0;
    /// How many more times the last literal follows.
    uint16_t Repeats = 0;
};

template <class T>
void WriteRaw(std::ostream& stream, const T* values, size_t count = 1) {
    stream.write(reinterpret_cast<const char*>(values), static_cast<std::streamsize>(count * sizeof(T)));
}

template <class T>
void ReadRaw(std::istream& stream, T* values, size_t count = 1) {
    if (!stream.read(reinterpret_cast<char*>(values), static_cast<std::streamsize>(count * sizeof(T)))) {
        throw FormatError("The atlas page is missing or cut short.");
    }
}

// Cuts the pixels into runs of literals, the last of which may repeat. A B B B C becomes {2, 2}
// with A B, then {1, 0} with C. An empty span writes nothing.
void WriteRuns(std::ostream& stream, std::span<const Color32> pixels) {
    while (!pixels.empty()) {
        // Literals and repeats together stay within 65535, so both fit 16 bits; a longer stretch
        // goes on in the next run.
        const size_t limit = std::min<size_t>(pixels.size(), UINT16_MAX);
        // Wants two repeats in a row, so a single equal neighbour stays a literal rather than
        // costing another header.
        const auto startsRun = [&](size_t i) {
            return i + 1 < limit && pixels[i] == pixels[i - 1] && pixels[i + 1] == pixels[i];
        };
        size_t literals = 1;
        while (literals < limit && !startsRun(literals)) ++literals;
        size_t end = literals;
        while (end < limit && pixels[end] == pixels[literals - 1]) ++end;

        const RunHeader run{static_cast<uint16_t>(literals), static_cast<uint16_t>(end - literals)};
        WriteRaw(stream, &run);
        WriteRaw(stream, pixels.data(), literals);
        pixels = pixels.subspan(end);
    }
}

/// Adds a pixel's share of its two slots' colours.
void Paint(Color32& pixel, Color32 mix, const Palette& colors) {
    // A pixel with no share of its first slot is left as it is, whatever its second share.
    if (mix.G == 0) return;
    const Color32 first = colors[mix.R % Palette::MaxSlots];
    const Color32 second = colors[mix.B % Palette::MaxSlots];
    for (const auto channel : {&Color32::R, &Color32::G, &Color32::B}) {
        // Adding 127 rounds to the nearest: shares of 128 and 127 in 200 and 100 give (25600 +
        // 12700 + 127) / 255 = 150.
        const int paint = (first.*channel * mix.G + second.*channel * mix.A + 127) / 255;
        // In premultiplied colour no channel may exceed alpha, so the sum is capped there.
        pixel.*channel = static_cast<uint8_t>(std::min<int>(pixel.*channel + paint, pixel.A));
    }
}

bool IsPageSize(Vec2Int size) {
    return size.x > 0 && size.y > 0 && size.x <= AtlasPixels::MaxSide && size.y <= AtlasPixels::MaxSide;
}

/// An opaque colour as one number, none as 0, which no opaque colour is.
uint32_t PackSolid(const std::optional<Color32>& color) {
    if (!color) return 0;
    return uint32_t{color->R} << 24 | uint32_t{color->G} << 16 | uint32_t{color->B} << 8 | color->A;
}

std::optional<Color32> UnpackSolid(uint32_t packed) {
    if ((packed & 0xFF) != 255) return std::nullopt;
    return Color32{static_cast<uint8_t>(packed >> 24), static_cast<uint8_t>(packed >> 16),
                   static_cast<uint8_t>(packed >> 8), 255};
}

}  // namespace

/// A picture's runs, read as far as its pixels are wanted.
struct AtlasRows::Runs {
    // Opens the file anew, so that the readers of the picture and of the map keep separate
    // positions.
    Runs(const std::filesystem::path& file, std::streamoff start) : Stream(file, std::ios::binary) {
        Stream.seekg(start);
    }

    /// Fills `pixels` with the next of the picture's pixels.
    void Read(std::span<Color32> pixels) {
        // A run may outlast `pixels`; the rest of it waits in Literals, Repeats and Last for the
        // next call.
        while (!pixels.empty()) {
            if (Literals == 0 && Repeats == 0) Start();
            if (Literals > 0) {
                const size_t count = std::min(Literals, pixels.size());
                ReadRaw(Stream, pixels.data(), count);
                Last = pixels[count - 1];
                Literals -= count;
                pixels = pixels.subspan(count);
            } else {
                const size_t count = std::min(Repeats, pixels.size());
                std::fill_n(pixels.begin(), count, Last);
                Repeats -= count;
                pixels = pixels.subspan(count);
            }
        }
    }

    /// Goes past the rest of the picture without reading its pixels.
    void Skip() {
        while (Left > 0 || Literals > 0 || Repeats > 0) {
            if (Literals == 0 && Repeats == 0) Start();
            // Repeats take no room in the file, so stepping over the literals is enough.
            if (!Stream.seekg(static_cast<std::streamoff>(Literals * sizeof(Color32)), std::ios::cur)) {
                throw FormatError("The atlas page is missing or cut short.");
            }
            Literals = Repeats = 0;
        }
    }

    std::ifstream Stream;
    /// The picture's pixels that no run has reached yet.
    size_t Left = 0;
    size_t Literals = 0;
    size_t Repeats = 0;
    Color32 Last;

private:
    void Start() {
        RunHeader run;
        ReadRaw(Stream, &run);
        const size_t length = size_t{run.Literals} + run.Repeats;
        // A run without literals has nothing to repeat, and one longer than Left would leave the
        // picture and wrap the subtraction below. As each accepted run shortens Left, Skip comes
        // to an end.
        if (run.Literals == 0 || length > Left) throw FormatError("The atlas page is damaged.");
        Literals = run.Literals;
        Repeats = run.Repeats;
        Left -= length;
    }
};

AtlasRows::AtlasRows(const std::filesystem::path& file) : _base(std::make_unique<Runs>(file, 0)) {
    PageHeader header;
    ReadRaw(_base->Stream, &header);
    if (header.Magic != PageHeader::Signature || !IsPageSize({header.Width, header.Height})) {
        throw FormatError("The file is not an atlas page.");
    }
    _base->Left = static_cast<size_t>(header.Width) * header.Height;
    _size = {header.Width, header.Height};
    if (header.SlotCount > 0) {
        _unpainted.emplace(header.Unpainted, header.SlotCount);
        // The header does not say where the map begins, so another reader walks over the picture's
        // runs to find out, while _base stays at the first of them.
        Runs past(file, _base->Stream.tellg());
        past.Left = _base->Left;
        past.Skip();
        _slots = std::make_unique<Runs>(file, past.Stream.tellg());
        _slots->Left = _base->Left;
    }
}

// Defined here, where Runs is complete, as unique_ptr needs that to destroy it.
AtlasRows::AtlasRows(AtlasRows&&) noexcept = default;
AtlasRows::~AtlasRows() = default;

Vec2Int AtlasRows::Size() const {
    return _size;
}

AtlasPixels AtlasRows::Next(int count) {
    // With 8 of 10 rows read, a count of 4 gives 2; at the top, or for a negative count, the band
    // is empty.
    const int rows = std::clamp(count, 0, _size.y - _row);
    _row += rows;
    AtlasPixels band{.Base = Bitmap(_size.x, rows)};
    _base->Read(band.Base.Pixels());
    if (_slots) {
        band.Slots = Bitmap(_size.x, rows);
        _slots->Read(band.Slots.Pixels());
        band.Unpainted = _unpainted;
    }
    return band;
}

AtlasPixels AtlasPixels::Read(const std::filesystem::path& file) {
    AtlasRows rows(file);
    return rows.Next(rows.Size().y);
}

void AtlasPixels::Write(const std::filesystem::path& file) const {
    PageHeader header{.Width = Base.Width(), .Height = Base.Height()};
    // Unpainted decides whether a reader looks for the map, so it must be set when Slots holds
    // one.
    if (Unpainted) {
        header.SlotCount = Unpainted->SlotCount();
        for (int slot = 0; slot < Palette::MaxSlots; ++slot) header.Unpainted[slot] = (*Unpainted)[slot];
    }
    std::ofstream stream(file, std::ios::binary);
    WriteRaw(stream, &header);
    WriteRuns(stream, Base.Pixels());
    WriteRuns(stream, Slots.Pixels());
    // A stream that failed to open or write stays failed, so this one test covers the whole file.
    if (!stream.flush()) throw IoError(fmt::format("Cannot write {}.", file.string()));
}

Bitmap AtlasPixels::Compose(const Palette* palette) const {
    return Compose(palette, {0, 0}, {Base.Width(), Base.Height()});
}

Bitmap AtlasPixels::Compose(const Palette* palette, Vec2Int first, Vec2Int size) const {
    Bitmap picture(size.x, size.y);
    const Vec2Int from = glm::clamp(first, Vec2Int(0), Vec2Int(Base.Width(), Base.Height()));
    // On a page 100 wide, 8 columns from 96 become 96 to 99, and the picture's last 4 stay clear.
    // The lower bound `from` keeps a part beyond the page from giving a negative range.
    const Vec2Int to = glm::clamp(first + size, from, Vec2Int(Base.Width(), Base.Height()));
    const Palette* colors = Unpainted ? palette ? palette : &*Unpainted : nullptr;
    for (int y = from.y; y < to.y; ++y) {
        const Color32* slots =
            colors ? Slots.Pixels().data() + static_cast<size_t>(y) * Slots.Width() + from.x : nullptr;
        Color32* out = &picture.At(from.x - first.x, y - first.y);
        for (int x = from.x; x < to.x; ++x) {
            Color32 pixel = Base.At(x, y);
            if (slots) Paint(pixel, *slots++, *colors);
            *out++ = pixel;
        }
    }
    return picture;
}

std::string AtlasIndex::Format(const std::vector<AtlasPageInfo>& pages) {
    std::ostringstream text;
    for (const AtlasPageInfo& page : pages) {
        text << std::quoted(page.File)
             << fmt::format(" {} {} {:d} {:d} {}\n", page.Size.x, page.Size.y, page.Repeats, page.IsPaintable,
                            page.Entries.size());
        // These names bind to AtlasEntry's members by position, so a new or moved member must be
        // followed here and in Parse.
        for (const auto& [name, position, pixels, size, pivot, border, pixelsPerUnit, hasClearMiddle, solidMiddle,
                          isOpaque] : page.Entries) {
            text << "  " << std::quoted(name)
                 << fmt::format(" {} {} {} {} {} {} {} {} {} {} {} {} {} {:d} {} {:d}\n", position.x, position.y,
                                pixels.x, pixels.y, size.x, size.y, pivot.x, pivot.y, border.Left, border.Bottom,
                                border.Right, border.Top, pixelsPerUnit, hasClearMiddle, PackSolid(solidMiddle),
                                isOpaque);
        }
    }
    return text.str();
}

std::vector<AtlasPageInfo> AtlasIndex::Parse(std::string_view source) {
    std::istringstream text{std::string(source)};
    std::vector<AtlasPageInfo> pages;
    // No page count is stored: the loop ends when no further file name can be read, so an empty
    // text gives an empty list.
    for (std::string file; text >> std::quoted(file);) {
        AtlasPageInfo& page = pages.emplace_back(file);
        size_t count = 0;
        text >> page.Size.x >> page.Size.y >> page.Repeats >> page.IsPaintable >> count;
        // Testing the stream ends the loop at the first entry that fails, however large a count
        // the text claims.
        while (text && page.Entries.size() < count) {
            auto& [name, position, pixels, size, pivot, border, pixelsPerUnit, hasClearMiddle, solidMiddle, isOpaque] =
                page.Entries.emplace_back();
            uint32_t solid = 0;
            text >> std::quoted(name) >> position.x >> position.y >> pixels.x >> pixels.y >> size.x >> size.y >>
                pivot.x >> pivot.y >> border.Left >> border.Bottom >> border.Right >> border.Top >> pixelsPerUnit >>
                hasClearMiddle >> solid >> isOpaque;
            solidMiddle = UnpackSolid(solid);
        }
        if (!text || !IsPageSize(page.Size)) throw FormatError(fmt::format("The sprite index is damaged at {}.", file));
    }
    return pages;
}

}  // namespace qm
