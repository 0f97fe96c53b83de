#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "engine/render/image/Texture.h"
#include "engine/render/material/Palette.h"

namespace qm {

class AtlasPage;
struct AtlasPixels;

/// Where a painted part of a page is drawn from: a shared sheet, and how a uv of the page maps onto it.
struct PaintedPart {
    const qm::Texture* Texture = nullptr;
    Vec2 Scale{1, 1};
    Vec2 Offset{0, 0};

    Vec2 Map(Vec2 uv) const { return uv * Scale + Offset; }
};

/// Shared pages that hold the painted copies of parts of paintable pages, so that neighbouring art of any kind and in
/// any palette is drawn in one call, where each kind in each palette would otherwise wear a page of its own. Art that
/// stands among painted art, as the town's cats do among its objects, may put its parts here in its own colours too,
/// and then shares their calls.
///
/// A part is copied in whole blocks of `Block` texels, to a place on its sheet that lies on the same boundaries as on
/// its page: each level of detail down to the block's own size then holds the same texels as the page's, and the
/// picture is the page's to the pixel, except for filtering across the edge of a block at the coarsest levels.
class PaintedSheets {
public:
    static constexpr int Side = 2048;
    static constexpr int Block = 32;
    /// How long a sheet is kept when nothing on it is drawn.
    static constexpr int64_t MaxIdlePictures = 120;

    static PaintedSheets& Instance();

    /// Whether painted parts go on shared sheets; off, each palette wears a copy of the whole page, as before there
    /// were sheets. For comparing pictures.
    static void SetShared(bool isShared);
    static bool IsShared();

    /// The part of `page` from texel `first` to before `last`, both on block boundaries, in the colours of `palette`
    /// or with none in the page's own; none where the part is larger than a sheet. Art in its own colours goes only on
    /// a sheet that painted art has opened: alone, its page draws in as few calls and needs no copy in main memory.
    /// `source` gives the page's pixels when the part has to be painted; without it, only a part already on a sheet is
    /// found.
    std::optional<PaintedPart> Find(const AtlasPage& page, const Palette* palette, Vec2Int first, Vec2Int last,
                                    const std::function<const AtlasPixels&()>& source);
    /// Forgets every part of a page that is going away.
    void Forget(const AtlasPage& page);

    int SheetCount() const { return static_cast<int>(_sheets.size()); }

private:
    class Sheet;
    struct Key {
        const AtlasPage* Page;
        std::optional<Palette> Colors;
        Vec2Int First;
        Vec2Int Last;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Place {
        Sheet* Sheet;
        Vec2Int Position;
    };

    PaintedSheets();
    ~PaintedSheets();
    /// Once a picture: drops the sheets that nothing has been drawn from for a while.
    void Sweep(int64_t now);
    std::optional<Place> Reserve(Vec2Int size, bool mayOpenSheet);

    std::vector<std::unique_ptr<Sheet>> _sheets;
    std::unordered_map<Key, Place, KeyHash> _places;
    int64_t _lastSweep = -1;
};

}  // namespace qm
