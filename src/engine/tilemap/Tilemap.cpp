/*
 * Keeps tiles in a map sorted from far to near and draws them in that order. Loading runs the
 * template's fills in sequence, so a later fill overwrites or erases what an earlier one painted.
 * Setting or removing tiles marks a cached draw list as stale, and the next draw rebuilds it; the
 * list holds pointers into the map. Cell positions come from the nearest grid at or above the
 * object, or from a default layout where there is none.
 */
#include "engine/tilemap/Tilemap.h"

#include <array>
#include <tuple>

#include "core/Error.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

/// The corners of the diamond in a sprite's box, as shares of the box, anticlockwise from the lowest. Side i runs from
/// corner i to the next, and faces the cell that lies `AcrossSides[i]` tiles away.
constexpr std::array<Vec2, 4> DiamondCorners{Vec2(0.5f, 0), Vec2(1, 0.5f), Vec2(0.5f, 1), Vec2(0, 0.5f)};
constexpr std::array<Vec2Int, 4> AcrossSides{Vec2Int(0, -1), Vec2Int(1, 0), Vec2Int(0, 1), Vec2Int(-1, 0)};

/// The diamond inside a sprite's box. A side that meets no neighbour fades out over about a pixel, so that it is as
/// smooth as the art's own edges.
void AddDiamond(DrawList& list, const Brush& brush, const Sprite& sprite, const Affine2& transform, const Color& tint,
                const std::array<bool, 4>& isOpen) {
    const Rect area = sprite.Bounds();
    if (tint.A <= 0 || !transform.Enclose(area).Overlaps(list.View())) return;
    const auto vertex = [&](Vec2 position, uint8_t alpha) {
        const Vec2 share = (position - area.Min) / area.Size();
        return Vertex{position, sprite.Uv.Min + sprite.Uv.Size() * share, {255, 255, 255, alpha}};
    };

    std::array<Vec2, 4> corners, outwards;
    for (size_t i = 0; i < 4; ++i) corners[i] = area.Min + area.Size() * DiamondCorners[i];
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 side = corners[(i + 1) % 4] - corners[i];
        // The corners run anticlockwise, so a quarter turn clockwise points a side's normal
        // outwards: a side along (1, 0.5) faces (0.5, -1).
        outwards[i] = Normalized(Vec2(side.y, -side.x));
    }
    // The root of the determinant is the transform's mean scale, which turns the size of a pixel
    // into local units. A transform that collapses to nothing gives no feather.
    const float scale = std::sqrt(std::abs(transform.X.x * transform.Y.y - transform.X.y * transform.Y.x));
    const float feather = scale > 0 ? (list.PixelSize().x + list.PixelSize().y) / 2 / scale : 0;

    // The diamond, then a clear copy of its corners, pushed out a pixel from each open side that they touch.
    std::array<Vertex, 8> vertices;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 before = isOpen[(i + 3) % 4] ? outwards[(i + 3) % 4] : Vec2(0);
        const Vec2 after = isOpen[i] ? outwards[i] : Vec2(0);
        vertices[i] = vertex(corners[i], 255);
        // Dividing by 1 plus the dot product moves both open sides out by exactly one feather:
        // normals (1, 0) and (0, 1) give (1, 1). With one side open the dot product is 0, and the
        // corner moves straight along that normal.
        vertices[i + 4] = vertex(corners[i] + (before + after) / (1 + glm::dot(before, after)) * feather, 0);
    }
    std::array<VertexIndex, 30> indices{0, 1, 2, 2, 3, 0};
    size_t indexCount = 6;
    for (VertexIndex i = 0; i < 4; ++i) {
        if (!isOpen[i] || feather <= 0) continue;
        const VertexIndex next = (i + 1) % 4;
        // Two triangles join the side to its clear copy. Four open sides use 6 + 4 * 6 = 30
        // indices, which is all the array holds.
        for (const VertexIndex index : {i, next, next + 4, next + 4, i + 4, i}) indices[indexCount++] = index;
    }
    list.Add(brush, vertices, std::span(indices).first(indexCount), transform, tint);
}

}  // namespace

QM_COMPONENT(Tilemap);

// Splits at the first space, so "Town/Mark mint 0.6" gives "Town/Mark" and "mint 0.6". Without a
// space the whole text is the sprite, and the colour stays as it was.
void ParseField(std::string_view text, Tile& tile) {
    const size_t space = text.find(' ');
    ParseField(text.substr(0, space), tile.Sprite);
    if (space != text.npos) ParseField(text.substr(space + 1), tile.Color);
}

void Tilemap::Fill::Bind(Fields& fields) {
    fields.Value("_from", From);
    fields.Value("_to", To);
    fields.Value("_tiles", Tiles);
    fields.Value("_pattern", Pattern);
    fields.Value("_step", Step);
    fields.Value("_density", Density);
    fields.Value("_jitter", Jitter);
}

// Depends only on the cell and the fill's settings, so asking again gives the same tile. The gap,
// the scattered choice, the shift and the size each read their own bits of the hash. `Tiles` must
// not be empty and `Step` must not be 0, which `OnLoaded` checks before calling.
std::optional<Tile> Tilemap::Fill::TileAt(Vec2Int cell) const {
    const size_t hash = std::hash<Vec2Int>()(cell) * 0x9E3779B97F4A7C15u;
    const auto chance = [hash](int byte) { return static_cast<float>(hash >> (8 * byte) & 0xFF) / 256; };
    // The chance runs from 0 to 255/256, so a density of 1 leaves no gaps and a density of 0
    // paints nothing.
    if (chance(4) >= Density) return std::nullopt;

    const int count = static_cast<int>(Tiles.size());
    const int diagonal = FloorToInt(static_cast<double>(cell.x + cell.y) / Step);
    // The remainder of a negative diagonal is negative, so the count is added before a second
    // remainder: with two tiles, diagonal -3 gives -1 and then 1.
    Tile tile = Tiles[Pattern == TilePattern::Scatter ? (hash >> 40) % count : (diagonal % count + count) % count];
    if (Jitter > 0) {
        tile.Matrix = Affine2::Translation({Lerp(-Jitter, Jitter, chance(3)), 0}) *
                      Affine2::Scale(Vec2(Lerp(0.85f, 1.1f, chance(2))));
    }
    return tile;
}

// After z, a larger x + y lies higher up and so comes first: (2, 2, 0) is painted before (0, 1,
// 0). The final x keeps cells on the same row distinct, without which the map would take them for
// one key. The sum is made in 64 bits so that it cannot overflow.
bool Tilemap::FarToNear::operator()(Vec3Int a, Vec3Int b) const {
    const auto rank = [](Vec3Int cell) { return std::tuple(cell.z, -(int64_t{cell.x} + cell.y), cell.x); };
    return rank(a) < rank(b);
}

void Tilemap::Bind(Fields& fields) {
    Renderer::Bind(fields);
    fields.Value("_color", _color);
    fields.Value("diamonds", _cutsDiamonds);
    fields.Records("_fill", _fills);
}

void Tilemap::OnLoaded() {
    for (const Fill& fill : _fills) {
        // A step of 0 would keep the loops below from ever advancing. From 0 to 9, a step of 2
        // visits 0, 2, 4, 6 and 8.
        if (fill.Step < 1) throw FormatError("a fill's step must be at least 1");
        for (int y = fill.From.y; y <= fill.To.y; y += fill.Step) {
            for (int x = fill.From.x; x <= fill.To.x; x += fill.Step) {
                if (fill.Tiles.empty()) {
                    RemoveTile({x, y, 0});
                } else if (const auto tile = fill.TileAt({x, y})) {
                    // Where the fill leaves a gap, the cell keeps whatever an earlier fill put
                    // there.
                    SetTile({x, y, 0}, *tile);
                }
            }
        }
    }
}

// The pointer leads into the map itself. It outlasts changes to other cells, but not the removal
// of this one.
const Tile* Tilemap::GetTile(Vec3Int cell) const {
    const auto found = _tiles.find(cell);
    return found == _tiles.end() ? nullptr : &found->second;
}

void Tilemap::SetTile(Vec3Int cell, Tile tile) {
    _tiles.insert_or_assign(cell, std::move(tile));
    _bounds = _bounds.Including(cell);
    _isDrawOrderStale = true;
}

void Tilemap::RemoveTile(Vec3Int cell) {
    _tiles.erase(cell);
    // The draw list may still point at the erased tile, so it must be rebuilt before it is read
    // again.
    _isDrawOrderStale = true;
}

void Tilemap::ClearAllTiles() {
    _tiles.clear();
    _bounds = {};
    _isDrawOrderStale = true;
}

void Tilemap::SetTileColor(Vec3Int cell, const qm::Color& color) {
    // The draw order stays valid, because drawing reads the colour and the matrix through the
    // tile's pointer.
    if (const auto found = _tiles.find(cell); found != _tiles.end()) found->second.Color = color;
}

void Tilemap::SetTileMatrix(Vec3Int cell, const Affine2& matrix) {
    if (const auto found = _tiles.find(cell); found != _tiles.end()) found->second.Matrix = matrix;
}

std::vector<Vec3Int> Tilemap::Cells() const {
    std::vector<Vec3Int> cells;
    cells.reserve(_tiles.size());
    for (const auto& [cell, tile] : _tiles) cells.push_back(cell);
    return cells;
}

void Tilemap::CompressBounds() {
    _bounds = {};
    for (const auto& [cell, tile] : _tiles) _bounds = _bounds.Including(cell);
}

const std::vector<Tilemap::DrawnTile>& Tilemap::DrawOrder(const IsometricLayout& layout) {
    // The cell size counts too, because the span of a tile, and with it the choice of neighbours,
    // is measured in cell widths.
    if (!_isDrawOrderStale && _drawnCellSize == layout.CellSize) return _drawOrder;
    _drawOrder.clear();
    for (const auto& [cell, tile] : _tiles) {
        if (!tile.Sprite) continue;
        DrawnTile& drawn = _drawOrder.emplace_back(cell, &tile);
        // A tile may span several cells: its neighbours are as many cells away.
        const int span = std::max(RoundHalfAway(tile.Sprite->Bounds().Width() / layout.CellSize.x), 1);
        // A sprite 2 units wide on cells 1 wide looks 2 cells away. The lower limit of 1 keeps a
        // narrow sprite from finding itself as its neighbour.
        for (size_t side = 0; side < 4; ++side) {
            const Tile* neighbour = GetTile(cell + Vec3Int(AcrossSides[side] * span, 0));
            drawn.IsOpen[side] = !neighbour || !neighbour->Sprite;
        }
    }
    _isDrawOrderStale = false;
    _drawnCellSize = layout.CellSize;
    return _drawOrder;
}

// As x runs right and y runs left, the leftmost point is at (min x, max y) and the rightmost at
// (max x, min y). With `Min` (0, 0), `Max` (2, 1) and cells of 1 by 0.5, the box runs from (-0.5,
// 0) to (1, 0.75).
Rect Tilemap::LocalBounds() const {
    const IsometricLayout layout = Layout();
    const Vec2 min(_bounds.Min), max(_bounds.Max);
    return {{layout.CellToLocal({min.x, max.y}).x, layout.CellToLocal(min).y},
            {layout.CellToLocal({max.x, min.y}).x, layout.CellToLocal(max).y}};
}

Handle<Grid> Tilemap::LayoutGrid() const {
    // Looked up at each call, so a tilemap moved beneath another grid follows it at once.
    return Object().GetComponentInParent<Grid>(Inactive::Include);
}

IsometricLayout Tilemap::Layout() const {
    const Handle<Grid> grid = LayoutGrid();
    return grid ? grid->Layout() : IsometricLayout();
}

Vec3Int Tilemap::WorldToCell(Vec2 world) const {
    return Layout().CellAt(Object().InverseTransformPoint(world));
}

Vec3 Tilemap::GetCellCenterWorld(Vec3Int cell) const {
    return Object().TransformPoint(Vec3(Layout().CellCenter(cell), 0));
}

std::array<Vec2, 4> Tilemap::CellOutline(Vec3Int cell) const {
    const IsometricLayout layout = Layout();
    const Tile* tile = GetTile(cell);
    const Affine2 toWorld =
        DrawTransform() * Affine2::Translation(layout.CellCenter(cell)) * (tile ? tile->Matrix : Affine2());
    const Vec2 half = layout.CellSize * 0.5f;
    return {toWorld * Vec2(0, -half.y), toWorld * Vec2(half.x, 0), toWorld * Vec2(0, half.y),
            toWorld * Vec2(-half.x, 0)};
}

std::optional<Rect> Tilemap::TileBounds(Vec3Int cell) const {
    const Tile* tile = GetTile(cell);
    if (!tile || !tile->Sprite) return std::nullopt;
    // The same chain of transforms as in `Draw`, so the two must change together.
    const Affine2 transform = DrawTransform() * Affine2::Translation(Layout().CellCenter(cell)) * tile->Matrix;
    return transform.Enclose(tile->Sprite->Bounds());
}

void Tilemap::Draw(DrawList& list) {
    const IsometricLayout layout = Layout();
    const Affine2 toWorld = DrawTransform();
    // Most of a town is out of sight. A tile's art may reach a few cells beyond its own.
    const Rect nearView = toWorld.Inverse().Enclose(list.View()).Expanded(3 * layout.CellSize.x);
    for (const DrawnTile& drawn : DrawOrder(layout)) {
        const Tile& tile = *drawn.Tile;
        const Vec2 center = layout.CellCenter(drawn.Cell);
        // Only the cell's centre is tested, so a tile's art and matrix must keep within the margin
        // of three cell widths.
        if (!nearView.Contains(center)) continue;
        const Brush brush = BrushFor(tile.Sprite->Texture.get());
        const Affine2 transform = toWorld * Affine2::Translation(center) * tile.Matrix;
        if (_cutsDiamonds) {
            AddDiamond(list, brush, *tile.Sprite, transform, tile.Color * _color, drawn.IsOpen);
        } else {
            list.AddRect(brush, tile.Sprite->Bounds(), tile.Sprite->Uv, transform, tile.Color * _color);
        }
    }
}

}  // namespace qm
