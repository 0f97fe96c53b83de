/*
 * Turns a board's scene objects into the layout that the simulation runs on. Build measures the
 * outlets first and then the obstacles, taking each size and centre from the sprite renderer and
 * converting them to the root's units. TryBuildShape fills in geometry and surface, and Build then
 * sets the bumper and source indices, which depend on the whole lists. All polygons share one
 * vertex vector, each shape keeping only its start and count. An object whose size cannot be found
 * is logged and left out, while lesser faults are logged and the object is still used.
 */
#include "events/pinball/scene/SummerPinballBoardLayoutBuilder.h"

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "events/pinball/scene/SummerPinballPieces.h"

namespace qm::SummerPinballBoardLayoutBuilder {
namespace {

constexpr float Tiny = std::numeric_limits<float>::min();
constexpr float DegreesToRadians = 0.017453292f;

// The sign is dropped, so a mirrored object still has positive extents. A scale of 3 under a board
// of 2 gives 1.5; a board scale of practically zero gives 1 instead of a division by it.
float ScaleRatio(float child, float board) {
    return std::abs(board) > Tiny ? std::abs(child / board) : 1.f;
}

}  // namespace

std::optional<Vec2> TryGetLocalSize(const SpriteRenderer* renderer) {
    if (!renderer) return std::nullopt;
    Vec2 size(0);
    // Outside Simple mode the renderer's own size counts, and no sprite is needed to find it.
    if (renderer->DrawMode() != SpriteDrawMode::Simple) {
        size = renderer->Size();
    } else {
        if (!renderer->Sprite()) return std::nullopt;
        size = renderer->Sprite()->Bounds().Size();
    }
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative sizes.
    if (!(size.x > Tiny && size.y > Tiny)) return std::nullopt;
    return size;
}

Vec2 LocalCenter(const SpriteRenderer* renderer, Vec2 localSize, std::string_view ownerName) {
    if (!renderer || !renderer->Sprite()) return Vec2(0);
    const Sprite& sprite = *renderer->Sprite();
    // Outside Simple mode the centre follows from the pivot, a fraction of the size: a pivot of
    // 0.5 gives 0, while a pivot of 0 on a width of 4 puts the centre at 2.
    const Vec2 center = renderer->DrawMode() == SpriteDrawMode::Simple ? sprite.Bounds().Center()
                                                                       : (Vec2(0.5f) - sprite.Pivot) * localSize;
    // The allowance is a hundredth of each side, so 0.04 on a width of 4.
    if (std::abs(center.x) > std::max(localSize.x, Tiny) * ShapeTolerance ||
        std::abs(center.y) > std::max(localSize.y, Tiny) * ShapeTolerance) {
        Log::Error(
            "[SummerPinballBoardLayoutBuilder] {}의 스프라이트 피벗이 중앙이 아니다(로컬 중심 ({}, {})). "
            "형상과 비주얼이 어긋날 수 있으니 피벗을 Center로 둘 것.",
            ownerName, center.x, center.y);
    }
    return center;
}

Vec2 ToBoardUnits(const SceneObject& boardRoot, const SceneObject& child, Vec2 localPoint) {
    // Going by way of world space lets the child sit at any depth under the root. Its depth
    // coordinate is dropped at the end.
    const Vec3 world = child.TransformPoint(Vec3(localPoint, 0));
    return Vec2(boardRoot.InverseTransformPoint(world));
}

Vec2 HalfExtentsInBoardUnits(const SceneObject& boardRoot, const SceneObject& child, Vec2 localSize) {
    const Vec3 board = boardRoot.WorldScale();
    const Vec3 own = child.WorldScale();
    // A width of 4 with a scale of 3 under a board of 2 gives 4 * 0.5 * 1.5 = 3. Rotation has no
    // part in this, so callers must deal with it themselves.
    return {localSize.x * 0.5f * ScaleRatio(own.x, board.x), localSize.y * 0.5f * ScaleRatio(own.y, board.y)};
}

float RotationDifference(const SceneObject& boardRoot, const SceneObject& child) {
    float delta = child.WorldAngle() - boardRoot.WorldAngle();
    // Brings the difference into one turn before the last line makes it signed: 10 against 350 is
    // -340, which wraps to 20, and 350 against 0 ends as -10. The clamp holds rounding at the edge
    // within the range.
    delta = Clamp(delta - std::floor(delta / 360) * 360, 0.f, 360.f);
    return delta > 180 ? delta - 360 : delta;
}

bool TryBuildShape(const SceneObject& boardRoot, SummerPinballObstacle* obstacle, std::vector<Vec2>& vertices,
                   SummerPinballShape& shape) {
    // Clears whatever the caller's shape held, so a false return leaves no earlier geometry in it.
    shape = {};
    shape.BumperIndex = 0;
    shape.RotationCos = 0;
    if (!obstacle) return false;
    const SceneObject& object = obstacle->Object();
    const SpriteRenderer* renderer = obstacle->Renderer().Get();
    const auto size = TryGetLocalSize(renderer);
    if (!size) {
        Log::Error(
            "[SummerPinballBoardLayoutBuilder] {}의 크기를 구할 수 없다 (스프라이트 미배선이거나 크기가 0). "
            "이 장애물은 충돌하지 않는다.",
            object.Name());
        return false;
    }
    const Vec2 localCenter = LocalCenter(renderer, *size, object.Name());
    const Vec2 center = ToBoardUnits(boardRoot, object, localCenter);
    const Vec2 half = HalfExtentsInBoardUnits(boardRoot, object, *size);

    switch (obstacle->Shape()) {
        case SummerPinballObstacleShape::Circle:
            // Half extents of 2 and 2.05 differ by more than 0.02 and are logged, yet the circle
            // is still built with the smaller, 2. The floor of 0.01 keeps the allowance from
            // vanishing on tiny sprites.
            if (std::abs(half.x - half.y) > std::max(half.x, 0.01f) * ShapeTolerance) {
                Log::Error(
                    "[SummerPinballBoardLayoutBuilder] {}이 Circle인데 스프라이트가 정사각이 아니다(({}, {})). "
                    "내접원으로 처리하지만 비주얼과 어긋난다.",
                    object.Name(), size->x, size->y);
            }
            shape.Kind = SummerPinballShapeKind::Circle;
            shape.Center = center;
            shape.Radius = std::min(half.x, half.y);
            shape.HalfExtents = half;
            shape.BoundingRadius = shape.Radius;
            break;
        case SummerPinballObstacleShape::Box: {
            const float angle = RotationDifference(boardRoot, object) * DegreesToRadians;
            shape.Kind = SummerPinballShapeKind::Box;
            shape.Center = center;
            shape.HalfExtents = half;
            shape.RotationRadians = angle;
            shape.RotationCos = std::cos(angle);
            shape.RotationSin = std::sin(angle);
            // Half the diagonal, which covers the box at any angle: half extents of 3 and 4 give
            // 5.
            shape.BoundingRadius = std::sqrt(half.x * half.x + half.y * half.y);
            break;
        }
        case SummerPinballObstacleShape::Polygon: {
            const std::vector<Vec2>& points = obstacle->PolygonPoints();
            // Tested before anything is appended, so a refused polygon leaves the shared vertices
            // as they were.
            if (points.size() < 3) {
                Log::Error("[SummerPinballBoardLayoutBuilder] {}의 폴리곤 정점이 {}개다. 3개 이상이어야 한다.",
                           object.Name(), points.size());
                return false;
            }
            // Must be read before the loop appends: with 8 vertices already stored, 5 points take
            // places 8 to 12.
            const int start = static_cast<int>(vertices.size());
            Vec2 sum(0);
            for (const Vec2 point : points) {
                // The points are fractions of the sprite's size, measured from its centre, so
                // resizing the sprite resizes the polygon. An x of 0.5 on a width of 4 lies 2 to
                // the right.
                const Vec2 local(localCenter.x + size->x * point.x, localCenter.y + size->y * point.y);
                // The full transform applies to each vertex, so the object's turn is already in
                // them and no angle is stored for the shape.
                const Vec2 vertex = ToBoardUnits(boardRoot, object, local);
                vertices.push_back(vertex);
                sum = Vec2(sum.x + vertex.x, sum.y + vertex.y);
            }
            const float count = static_cast<float>(points.size());
            // The plain mean of the vertices, not the centre of the area. It serves as the middle
            // of the bounding circle, which is all that the reach test needs.
            const Vec2 centroid(sum.x / count, sum.y / count);
            float bounding = 0;
            for (size_t i = start; i < vertices.size(); ++i) {
                const float dx = vertices[i].x - centroid.x;
                const float dy = vertices[i].y - centroid.y;
                // The farthest vertex sets the radius. Edges run between vertices, so no part of
                // the outline lies outside it.
                bounding = std::max(bounding, std::sqrt(dx * dx + dy * dy));
            }
            shape.Kind = SummerPinballShapeKind::Polygon;
            shape.Center = centroid;
            shape.PolygonStart = start;
            shape.PolygonCount = static_cast<int>(points.size());
            shape.BoundingRadius = bounding;
            break;
        }
        default:
            Log::Error("[SummerPinballBoardLayoutBuilder] {}의 형상 {}는 지원하지 않는다.", object.Name(),
                       static_cast<int>(obstacle->Shape()));
            return false;
    }
    // Taken from the obstacle itself, so two shapes with the same surface may bounce differently.
    shape.Restitution = obstacle->Restitution();
    shape.TangentRetention = TangentRetention;
    shape.IsBumper = obstacle->Surface() == SummerPinballSurface::Bumper;
    shape.BumperIndex = 0;
    shape.SourceIndex = 0;
    return true;
}

int ResolveBumperIndex(const SummerPinballObstacle& obstacle, std::span<const Handle<SummerPinballBumper>> bumpers) {
    for (size_t i = 0; i < bumpers.size(); ++i) {
        // Obstacle and bumper are matched by the scene object they share, by address. Empty
        // handles are skipped but keep their place, so the result is the position in the board's
        // own array.
        if (bumpers[i] && &bumpers[i]->Object() == &obstacle.Object()) return static_cast<int>(i);
    }
    return -1;
}

SummerPinballBoardLayout Build(const SceneObject* boardRoot, std::span<const Handle<SummerPinballOutlet>> outlets,
                               std::span<const Handle<SummerPinballBumper>> bumpers, float ballLogicalRadius,
                               std::vector<Handle<SummerPinballObstacle>>* obstacles) {
    std::vector<Handle<SummerPinballObstacle>> found;
    std::vector<SummerPinballShape> shapes;
    shapes.reserve(48);
    std::vector<Vec2> vertices;
    vertices.reserve(32);
    std::vector<SummerPinballOutletArea> areas;
    areas.reserve(7);

    if (!boardRoot) {
        Log::Error("[SummerPinballBoardLayoutBuilder] boardRoot가 null이다. 레이아웃을 만들 수 없다.");
        // The caller's list is emptied first, because the constructor below throws when it is
        // given no outlets.
        if (obstacles) obstacles->clear();
        return {std::move(shapes), std::move(vertices), std::move(areas), 0};
    }

    for (const Handle<SummerPinballOutlet>& outlet : outlets) {
        if (!outlet) continue;
        const SceneObject& object = outlet->Object();
        const SpriteRenderer* renderer = outlet->Renderer().Get();
        const auto size = TryGetLocalSize(renderer);
        if (!size) {
            Log::Error(
                "[SummerPinballBoardLayoutBuilder] 출구 {}의 크기를 구할 수 없다 (스프라이트 미배선이거나 크기가 0). "
                "판정 영역이 빠진다.",
                object.Name());
            continue;
        }
        const float turn = RotationDifference(*boardRoot, object);
        // Only logged: the area is still built, as if the outlet were not turned.
        if (std::abs(turn) > ShapeTolerance) {
            Log::Error(
                "[SummerPinballBoardLayoutBuilder] 출구 {}이 {:.1f}° 회전돼 있다. 판정 영역은 축 정렬 사각형만 "
                "지원한다.",
                object.Name(), turn);
        }
        const Vec2 center = ToBoardUnits(*boardRoot, object, LocalCenter(renderer, *size, object.Name()));
        const Vec2 half = HalfExtentsInBoardUnits(*boardRoot, object, *size);
        // The index comes from the outlet itself, not from its place in the list, so leaving one
        // out does not renumber the others. A centre of 3 with a half width of 1 covers 2 to 4,
        // edges included.
        areas.push_back({.OutletIndex = outlet->OutletIndex(),
                         .MinX = center.x - half.x,
                         .MaxX = center.x + half.x,
                         .MinY = center.y - half.y,
                         .MaxY = center.y + half.y});
    }

    found = boardRoot->GetComponentsInChildren<SummerPinballObstacle>(Inactive::Include);
    for (size_t i = 0; i < found.size(); ++i) {
        SummerPinballShape shape;
        // A failed obstacle stays in the found list but gets no shape, so the two lists can differ
        // in length. If the second of three fails, the second shape has SourceIndex 2.
        if (!TryBuildShape(*boardRoot, found[i].Get(), vertices, shape)) continue;
        shape.BumperIndex = -1;
        if (shape.IsBumper) {
            shape.BumperIndex = ResolveBumperIndex(*found[i], bumpers);
            // The shape is kept with index -1: it still bounces the ball and adds to the total of
            // bumper hits, but to neither bumper's own count.
            if (shape.BumperIndex < 0) {
                Log::Error(
                    "[SummerPinballBoardLayoutBuilder] {}이 Bumper 표면인데 보드의 _bumpers 배열에 없다. "
                    "히트가 어느 게이지·카운터에도 반영되지 않는다.",
                    found[i]->Object().Name());
            }
        }
        shape.SourceIndex = static_cast<int>(i);
        shapes.push_back(shape);
    }
    // Not fatal, unlike a lack of outlets: the layout is still made.
    if (shapes.empty()) {
        Log::Error(
            "[SummerPinballBoardLayoutBuilder] {} 하위에 SummerPinballObstacle이 하나도 없다. 공이 그대로 떨어진다.",
            boardRoot->Name());
    }
    // Moved only now, as the loop above still reads the handles, and before the layout is
    // constructed, so the caller's list is filled even if that throws.
    if (obstacles) *obstacles = std::move(found);
    return {std::move(shapes), std::move(vertices), std::move(areas), ballLogicalRadius};
}

}  // namespace qm::SummerPinballBoardLayoutBuilder
