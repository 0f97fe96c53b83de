/*
 * Builds a walkable mesh with Recast and answers questions about it with Detour. The ground quads
 * are rasterized into cells, obstacles and a margin are cut out, and what is left becomes regions,
 * outlines, polygons and at last a single Detour tile. Queries first snap their points to a
 * polygon, then search or slide from there. When there is no ground, or nothing walkable is left,
 * `_native` stays null and the queries give their empty answer, or for `Slide` the starting point.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#include <span>

#include "core/Error.h"
#include "engine/physics/Shape.h"

namespace qm {
namespace {

// Recast works in x and z, with y up; our plane is its floor.
using Point = std::array<float, 3>;

Point Lift(Vec2 point) {
    return {point.x, 0, point.y};
}
Vec2 Flatten(const float* point) {
    return {point[0], point[2]};
}

// Pairs a Recast object with its own free function, so a `Require` that throws midway releases
// what was built.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

constexpr int Headroom = 3;
constexpr int Climb = 1;
constexpr int MostCells = 16'000'000;
// Areas in cells: with a cell of 0.05, an island under 0.02 square units is dropped, and a region
// under 1 square unit is merged into a neighbour where it can be.
constexpr int SmallestIslandCells = 8;
constexpr int MergedRegionCells = 400;
constexpr float OutlineErrorCells = 1.2f;
constexpr int SearchNodes = 8192;
// Bounds both the polygons of a corridor and the corners of a path.
constexpr int LongestPath = 1024;

void Require(bool succeeded) {
    if (!succeeded) throw Error("The navigation mesh could not be built.");
}

// Needs at least one ground quad, since the bounds grow from its first corner; the constructor
// sees to that.
Owned<rcCompactHeightfield> RasterizeGround(rcContext& context, const NavGeometry& geometry) {
    Rect bounds{geometry.Ground[0][0], geometry.Ground[0][0]};
    for (const NavGeometry::Quad& quad : geometry.Ground) {
        for (const Vec2& corner : quad) bounds = bounds.Including(corner);
    }
    const float cell = geometry.CellSize;
    bounds = bounds.Expanded(cell);
    const Vec2 cells = glm::ceil(bounds.Size() / cell);
    // Checked as floats before the conversion to integers and before any allocation. At a cell of
    // 0.05 the limit lies near 200 by 200 units.
    Require(cell > 0 && cells.x * cells.y < MostCells);

    const Point low = Lift(bounds.Min);
    const Point high{bounds.Max.x, 1, bounds.Max.y};
    const Owned<rcHeightfield> field(rcAllocHeightfield(), rcFreeHeightField);
    Require(rcCreateHeightfield(&context, *field, CeilToInt(cells.x), CeilToInt(cells.y), low.data(), high.data(), cell,
                                cell));
    for (const NavGeometry::Quad& quad : geometry.Ground) {
        // Splits the quad into triangles 0-1-2 and 0-2-3, which covers it only if it is convex
        // with its corners in order.
        for (const int corner : {1, 2}) {
            Require(rcRasterizeTriangle(&context, Lift(quad[0]).data(), Lift(quad[corner]).data(),
                                        Lift(quad[corner + 1]).data(), RC_WALKABLE_AREA, *field));
        }
    }
    Owned<rcCompactHeightfield> ground(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    Require(rcBuildCompactHeightfield(&context, Headroom, Climb, *field, *ground));
    return ground;
}

Owned<rcPolyMesh> BuildPolygons(const NavGeometry& geometry) {
    rcContext context(false);
    const Owned<rcCompactHeightfield> ground = RasterizeGround(context, geometry);
    for (const NavGeometry::Quad& quad : geometry.Obstacles) {
        const std::array corners{Lift(quad[0]), Lift(quad[1]), Lift(quad[2]), Lift(quad[3])};
        // The range from -1 to 1 takes in the floor at height 0. Marking comes before the erosion,
        // so that the margin is kept from obstacles as well as from the rim.
        rcMarkConvexPolyArea(&context, corners[0].data(), 4, -1, 1, RC_NULL_AREA, *ground);
    }
    // A radius of 0.1 with cells of 0.05 takes away two cells.
    Require(rcErodeWalkableArea(&context, RoundHalfAway(geometry.AgentRadius / geometry.CellSize), *ground));
    // `rcBuildRegions` floods outwards by this field, so it has to exist first.
    Require(rcBuildDistanceField(&context, *ground));
    Require(rcBuildRegions(&context, *ground, 0, SmallestIslandCells, MergedRegionCells));

    const Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
    Require(rcBuildContours(&context, *ground, OutlineErrorCells, 0, *contours));
    Owned<rcPolyMesh> polygons(rcAllocPolyMesh(), rcFreePolyMesh);
    Require(rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons));
    return polygons;
}

std::span<unsigned char> BuildTile(const rcPolyMesh& polygons) {
    // Detour's default filter passes a polygon only if it has some flag set; with zeros no query
    // would find anything.
    const std::vector<unsigned short> flags(polygons.npolys, 1);
    dtNavMeshCreateParams tile{};
    tile.verts = polygons.verts;
    tile.vertCount = polygons.nverts;
    tile.polys = polygons.polys;
    tile.polyAreas = polygons.areas;
    tile.polyFlags = flags.data();
    tile.polyCount = polygons.npolys;
    tile.nvp = polygons.nvp;
    tile.cs = polygons.cs;
    tile.ch = polygons.ch;
    tile.walkableHeight = tile.walkableClimb = 1;
    tile.buildBvTree = true;
    std::copy_n(polygons.bmin, 3, tile.bmin);
    std::copy_n(polygons.bmax, 3, tile.bmax);
    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&tile, &data, &size));
    // The span does not own the bytes. They come from Detour's allocator and stay the caller's
    // until a mesh takes them over.
    return {data, static_cast<size_t>(size)};
}

/// The sides of polygons that have no neighbour.
std::vector<std::array<Vec2, 2>> FindEdges(const dtMeshTile& tile) {
    std::vector<std::array<Vec2, 2>> edges;
    for (const dtPoly& polygon : std::span(tile.polys, tile.header->polyCount)) {
        const auto corner = [&](int index) {
            // The remainder closes the outline: in a polygon of four corners, side 3 runs from
            // corner 3 back to corner 0.
            return Flatten(&tile.verts[3 * polygon.verts[index % polygon.vertCount]]);
        };
        for (int side = 0; side < polygon.vertCount; ++side) {
            if (polygon.neis[side] == 0) edges.push_back({corner(side), corner(side + 1)});
        }
    }
    return edges;
}

}  // namespace

// Holds the Detour objects out of the header. Searches write to the query's node pool even through
// const calls, so two threads must not ask the same mesh at once.
struct NavMesh::Native {
    struct Place {
        dtPolyRef Polygon = 0;
        Point Position{};
    };

    std::optional<Place> Locate(Vec2 point, float radius) const {
        Place place;
        const Point reach{radius, 1, radius};
        // The sum is not finite if either coordinate is infinite or NaN, so one test covers both.
        if (!std::isfinite(point.x + point.y)) return std::nullopt;
        Query.findNearestPoly(Lift(point).data(), reach.data(), &Filter, &place.Polygon, place.Position.data());
        // Detour searches a box, whose corners reach beyond the radius: with a radius of 1, a hit
        // 0.9 away on both axes is 1.27 off and is refused.
        const bool isFound = place.Polygon != 0 && glm::distance(Flatten(place.Position.data()), point) <= radius;
        return isFound ? std::optional(place) : std::nullopt;
    }

    /// The search goes by the middles of polygon sides, and can take a longer way round than the eye would.
    bool IsInSight(const Place& from, const Place& to) const {
        dtRaycastHit hit{};
        Query.raycast(from.Polygon, from.Position.data(), to.Position.data(), &Filter, 0, &hit);
        // Detour gives a very large `t` when the ray arrives, and a fraction of the way when it
        // meets a wall. A failed cast leaves 0, which counts as not in sight.
        return hit.t > 1;
    }

    dtNavMesh Mesh;
    // Keeps a pointer to `Mesh`, which is declared before it and so is destroyed after it.
    dtNavMeshQuery Query;
    dtQueryFilter Filter;
};

NavMesh::NavMesh(const NavGeometry& geometry) {
    if (geometry.Ground.empty()) return;
    const Owned<rcPolyMesh> polygons = BuildPolygons(geometry);
    if (polygons->npolys == 0) return;

    _native = std::make_unique<Native>();
    const std::span<unsigned char> tile = BuildTile(*polygons);
    // With this flag the mesh frees the tile's bytes when it is destroyed.
    Require(dtStatusSucceed(_native->Mesh.init(tile.data(), static_cast<int>(tile.size()), DT_TILE_FREE_DATA)));
    Require(dtStatusSucceed(_native->Query.init(&_native->Mesh, SearchNodes)));
    // The const overload of `getTile` is the public one; without `as_const` the call would pick
    // the private one.
    _edges = FindEdges(*std::as_const(_native->Mesh).getTile(0));
}

NavMesh::~NavMesh() = default;

std::optional<Vec2> NavMesh::Nearest(Vec2 point, float radius) const {
    const auto place = _native ? _native->Locate(point, radius) : std::nullopt;
    return place ? std::optional(Flatten(place->Position.data())) : std::nullopt;
}

std::optional<Vec2> NavMesh::NearestEdge(Vec2 point) const {
    std::optional<Vec2> nearest;
    // Looks at each border side, so the cost grows with their number. With no sides the result is
    // empty.
    for (const auto& [from, to] : _edges) {
        const Vec2 candidate = NearestOnSegment(point, from, to);
        if (!nearest || SqrLength(candidate - point) < SqrLength(*nearest - point)) nearest = candidate;
    }
    return nearest;
}

// Tries a straight line first, then finds a corridor of polygons and pulls it tight into corners.
// The corners include the snapped start and end, not the points asked for.
NavPath NavMesh::FindPath(Vec2 from, Vec2 to) const {
    if (!_native) return {};
    const auto start = _native->Locate(from, SnapDistance);
    const auto goal = _native->Locate(to, SnapDistance);
    if (!start || !goal) return {};
    if (_native->IsInSight(*start, *goal)) {
        return {NavPathStatus::Complete, {Flatten(start->Position.data()), Flatten(goal->Position.data())}};
    }

    std::array<dtPolyRef, LongestPath> corridor;
    int length = 0;
    _native->Query.findPath(start->Polygon, goal->Polygon, start->Position.data(), goal->Position.data(),
                            &_native->Filter, corridor.data(), &length, LongestPath);
    if (length == 0) return {};
    std::array<float, 3 * LongestPath> corners;
    int count = 0;
    _native->Query.findStraightPath(start->Position.data(), goal->Position.data(), corridor.data(), length,
                                    corners.data(), nullptr, nullptr, &count, LongestPath);
    if (count == 0) return {};
    // When the goal cannot be reached, the corridor ends at the polygon nearest to it that the
    // search found. One cut off at `LongestPath` also ends short and counts as partial.
    NavPath path{corridor[length - 1] == goal->Polygon ? NavPathStatus::Complete : NavPathStatus::Partial};
    for (int i = 0; i < count; ++i) path.Corners.push_back(Flatten(&corners[3 * i]));
    return path;
}

Vec2 NavMesh::Slide(Vec2 from, Vec2 to) const {
    constexpr float OnMesh = 0.05f;
    const auto start = _native ? _native->Locate(from, OnMesh) : std::nullopt;
    // A start more than 0.05 off the mesh does not move at all, so callers have to bring the point
    // onto it first.
    if (!start) return from;
    Point end = start->Position;
    std::array<dtPolyRef, 16> crossed;
    int count = 0;
    _native->Query.moveAlongSurface(start->Polygon, start->Position.data(), Lift(to).data(), &_native->Filter,
                                    end.data(), crossed.data(), &count, static_cast<int>(crossed.size()));
    return Flatten(end.data());
}

}  // namespace qm
