#pragma once

#include "data/types/PaintColorRef.h"
#include "engine/scene/Component.h"

namespace qm {

/// Beside an image or a skeleton on a canvas: shows a tile object's paintable art in one of its palettes, with the
/// particles beneath it that are bound to its colours. Pictures of one art in one palette share a texture.
class TileObjectGraphicRecolorView final : public Component {
public:
    int TileObjectId() const { return _tileObjectId; }
    int PaletteId() const { return _paletteId; }
    void SetPalette(int paletteId);
    /// A palette that cannot be found shows as plain grey.
    void Apply();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { Apply(); }

    int _tileObjectId = 0;
    int _paletteId = PaintPaletteIds::Original;
};

}  // namespace qm
