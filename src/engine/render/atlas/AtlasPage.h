#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/atlas/AtlasFile.h"
#include "engine/render/atlas/PaintedSheets.h"
#include "engine/render/image/Texture.h"
#include "engine/render/material/Palette.h"

namespace qm {

/// A baked page. Its pixels stay on disk until they are wanted, and are then held only by the GPU.
///
/// A paintable page is recoloured once for each palette in use, not for every pixel drawn, so painted art is as cheap
/// to draw as any other and filters as smoothly.
class AtlasPage final : public Texture {
public:
    AtlasPage(std::filesystem::path file, Vec2Int size, bool repeats, bool isPaintable,
              std::optional<Palette> palette = {});

    ~AtlasPage() override;

    Bitmap ReadPixels() const override;
    const Texture& Painted(const Palette& palette) const override;
    /// The part of the page within the bounds that `uv` gives, on a sheet that painted art of every kind shares, in the
    /// colours of `palette` where the page is paintable and otherwise in its own; none where it repeats or the part is
    /// too large to share. The bounds are not asked for where the whole page is on a sheet already.
    std::optional<PaintedPart> SharedPartOf(const Palette* palette, const std::function<Rect()>& uv) const;

private:
    struct PaintedCopy {
        std::unique_ptr<AtlasPage> Page;
        int64_t LastPicture;
    };

    void Upload(GpuTexture& gpu) const override;
    bool CanBeHalved() const override { return true; }
    /// Premultiplied. A damaged file is logged and gives a transparent page.
    Bitmap Load() const;

    std::filesystem::path _file;
    bool _repeats;
    bool _isPaintable;
    std::optional<Palette> _palette;
    mutable std::vector<PaintedCopy> _copies;
    /// What parts are painted from, kept only for the picture that wanted it.
    mutable std::optional<AtlasPixels> _source;
    mutable int64_t _sourcePicture = 0;
};

}  // namespace qm
