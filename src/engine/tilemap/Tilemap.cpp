#include "engine/tilemap/Tilemap.h"

#include <tuple>

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Tilemap);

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
}

const Tile& Tilemap::Fill::TileAt(Vec2Int cell) const {
    if (Pattern == TilePattern::Scatter) {
        const size_t hash = std::hash<Vec2Int>()(cell) * 0x9E3779B97F4A7C15u;
        return Tiles[(hash >> 40) % Tiles.size()];
    }
    const int count = static_cast<int>(Tiles.size());
    return Tiles[((cell.x + cell.y) % count + count) % count];
}

bool Tilemap::FarToNear::operator()(Vec3Int a, Vec3Int b) const {
    const auto rank = [](Vec3Int cell) { return std::tuple(cell.z, -(int64_t{cell.x} + cell.y), cell.x); };
    return rank(a) < rank(b);
}

void Tilemap::Bind(Fields& fields) {
    Renderer::Bind(fields);
    fields.Value("_color", _color);
    fields.Records("_fill", _fills);
}

void Tilemap::OnLoaded() {
    for (const Fill& fill : _fills) {
        for (int y = fill.From.y; y <= fill.To.y; ++y) {
            for (int x = fill.From.x; x <= fill.To.x; ++x) {
                if (fill.Tiles.empty()) {
                    RemoveTile({x, y, 0});
                } else {
                    SetTile({x, y, 0}, fill.TileAt({x, y}));
                }
            }
        }
    }
}

const Tile* Tilemap::GetTile(Vec3Int cell) const {
    const auto found = _tiles.find(cell);
    return found == _tiles.end() ? nullptr : &found->second;
}

void Tilemap::SetTile(Vec3Int cell, Tile tile) {
    _tiles.insert_or_assign(cell, std::move(tile));
    _bounds = _bounds.Including(cell);
}

void Tilemap::ClearAllTiles() {
    _tiles.clear();
    _bounds = {};
}

void Tilemap::SetTileColor(Vec3Int cell, const qm::Color& color) {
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

Rect Tilemap::LocalBounds() const {
    const IsometricLayout layout = Layout();
    const Vec2 min(_bounds.Min), max(_bounds.Max);
    return {{layout.CellToLocal({min.x, max.y}).x, layout.CellToLocal(min).y},
            {layout.CellToLocal({max.x, min.y}).x, layout.CellToLocal(max).y}};
}

Handle<Grid> Tilemap::LayoutGrid() const {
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

void Tilemap::Draw(DrawList& list) {
    const IsometricLayout layout = Layout();
    const Affine2 toWorld = DrawTransform();
    // Most of a town is out of sight. A tile's art may reach a few cells beyond its own.
    const Rect nearView = toWorld.Inverse().Enclose(list.View()).Expanded(3 * layout.CellSize.x);
    for (const auto& [cell, tile] : _tiles) {
        const Vec2 center = layout.CellCenter(cell);
        if (!tile.Sprite || !nearView.Contains(center)) continue;
        list.AddRect(BrushFor(tile.Sprite->Texture.get()), tile.Sprite->Bounds(), tile.Sprite->Uv,
                     toWorld * Affine2::Translation(center) * tile.Matrix, tile.Color * _color);
    }
}

}  // namespace qm
