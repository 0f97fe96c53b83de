#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/image/Sprite.h"
#include "engine/tilemap/Grid.h"

namespace qm {

/// What a cell holds. Without a sprite it only marks the cell.
struct Tile {
    /// Drawn with its pivot on the cell's centre.
    SpriteRef Sprite;
    qm::Color Color = Colors::White;
    /// Reshapes the tile about the cell's centre.
    Affine2 Matrix;
};

/// In a template, a tile is its sprite's path, perhaps followed by a colour: "Town/Mark mint 0.6".
void ParseField(std::string_view text, Tile& tile);

QM_ENUM(TilePattern, Checker, Scatter);

/// Tiles on the cells of the nearest grid at or above it, painted from the far corner to the near one.
class Tilemap final : public Renderer {
public:
    bool HasTile(Vec3Int cell) const { return _tiles.contains(cell); }
    /// Null for an empty cell.
    const Tile* GetTile(Vec3Int cell) const;
    void SetTile(Vec3Int cell, Tile tile);
    void RemoveTile(Vec3Int cell);
    void ClearAllTiles();
    /// These two do nothing to an empty cell.
    void SetTileColor(Vec3Int cell, const qm::Color& color);
    void SetTileMatrix(Vec3Int cell, const Affine2& matrix);

    int TileCount() const { return static_cast<int>(_tiles.size()); }
    /// The cells that hold a tile, in painting order.
    std::vector<Vec3Int> Cells() const;
    /// Grows with every tile set, and shrinks only when compressed.
    const qm::CellBounds& CellBounds() const { return _bounds; }
    void CompressBounds();
    /// The upright box round the diamond of its cell bounds.
    Rect LocalBounds() const override;

    /// Multiplies every tile's colour.
    const qm::Color& Color() const { return _color; }
    void SetColor(const qm::Color& color) { _color = color; }

    Handle<Grid> LayoutGrid() const;
    IsometricLayout Layout() const;
    Vec3Int WorldToCell(Vec2 world) const;
    Vec3 GetCellCenterWorld(Vec3Int cell) const;
    /// The corners of a cell in the world, anticlockwise from the lowest, reshaped by its tile's matrix.
    std::array<Vec2, 4> CellOutline(Vec3Int cell) const;
    /// The upright box in the world round what the cell's tile draws; none where it draws nothing.
    std::optional<Rect> TileBounds(Vec3Int cell) const;

    void Draw(DrawList& list) override;

private:
    /// A rectangle of cells that the template paints: `<fill from="0 0" to="9 9" tiles="Grass/A|Grass/B"/>`.
    /// Both corners are included; with no tiles it erases.
    struct Fill {
        void Bind(Fields& fields);
        /// None where the fill leaves a gap.
        std::optional<Tile> TileAt(Vec2Int cell) const;

        Vec2Int From;
        Vec2Int To;
        std::vector<Tile> Tiles;
        TilePattern Pattern = TilePattern::Checker;
        /// Paints one cell in so many each way, for tiles that span several.
        int Step = 1;
        /// The share of those that get a tile.
        float Density = 1;
        /// How far a tile may stray sideways from its cell; such tiles also differ a little in size.
        float Jitter = 0;
    };

    struct FarToNear {
        bool operator()(Vec3Int a, Vec3Int b) const;
    };

    /// A tile with a sprite, and which of its sides meet no neighbour, where its diamond fades out.
    struct DrawnTile {
        Vec3Int Cell;
        const qm::Tile* Tile;
        std::array<bool, 4> IsOpen{};
    };

    void Bind(Fields& fields) override;
    void OnLoaded() override;
    /// In painting order. It is made again only after tiles come or go, not for every picture.
    const std::vector<DrawnTile>& DrawOrder(const IsometricLayout& layout);

    std::vector<Fill> _fills;
    /// Draws only the diamond inside each sprite's box. Such tiles meet without a seam, and paint no pixel twice.
    bool _cutsDiamonds = false;
    qm::Color _color = Colors::White;
    std::map<Vec3Int, Tile, FarToNear> _tiles;
    qm::CellBounds _bounds;
    std::vector<DrawnTile> _drawOrder;
    bool _isDrawOrderStale = true;
    Vec2 _drawnCellSize{0};
};

}  // namespace qm
