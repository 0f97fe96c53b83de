#include "engine/render/renderers/LineMesh.h"

#include <algorithm>
#include <vector>

namespace qm {
namespace {

constexpr float MinLength = 1e-5f;
constexpr float MinTurn = 1e-3f;
constexpr int MaxRoundingVertices = 32;

/// A straight piece of a line, with the distance of its start from the line's first point.
struct Segment {
    Vec2 Start;
    Vec2 Direction;
    float Distance;
    float Length;

    Vec2 End() const { return Start + Direction * Length; }
    Vec2 Left() const { return {-Direction.y, Direction.x}; }
};

/// Builds a line as a row of ribs, each running from the left edge through the centre to the right edge.
class LineBuilder {
public:
    LineBuilder(Mesh& mesh, std::span<const Vec2> points, const LineStyle& style)
        : _mesh(mesh), _style(style), _radius(style.Width / 2), _firstVertex(mesh.Vertices.size()) {
        for (size_t i = 1; i < points.size(); ++i) {
            const float length = glm::distance(points[i - 1], points[i]);
            const float from = std::max(style.From - _totalLength, 0.f);
            const float to = std::min(style.To - _totalLength, length);
            if (to - from > MinLength) {
                const Vec2 direction = (points[i] - points[i - 1]) / length;
                _segments.push_back({points[i - 1] + direction * from, direction, _totalLength + from, to - from});
            }
            _totalLength += length;
        }
    }

    void Build() {
        if (_segments.empty() || _radius <= 0) return;
        const int capSteps = _style.CapVertices > 0 ? std::min(_style.CapVertices, MaxRoundingVertices) / 2 + 1 : 0;
        const auto capAngle = [&](int step) { return step == 0 ? 0 : 90.f * step / capSteps; };

        const Segment& first = _segments.front();
        for (int step = capSteps; step >= 0; --step)
            AddEndRib(first.Start, first.Left(), first.Distance, capAngle(step));
        for (size_t i = 1; i < _segments.size(); ++i) AddCorner(i);
        const Segment& last = _segments.back();
        for (int step = 0; step <= capSteps; ++step) {
            AddEndRib(last.End(), last.Left(), last.Distance + last.Length, -capAngle(step));
        }
    }

private:
    /// A rib whose halves are folded towards the tip, which is how an end is rounded.
    void AddEndRib(Vec2 center, Vec2 left, float distance, float fold) {
        AddRib(center, Rotated(left, fold) * _radius, Rotated(-left, -fold) * _radius, distance);
    }

    /// Anticlockwise, in radians, from the direction of segment `i - 1` to that of segment `i`; 0 where either is
    /// missing.
    float Turn(size_t i) const {
        if (i == 0 || i >= _segments.size()) return 0;
        const Segment& in = _segments[i - 1];
        const Segment& out = _segments[i];
        const float turn = std::atan2(glm::dot(in.Left(), out.Direction), glm::dot(in.Direction, out.Direction));
        return std::abs(turn) < MinTurn ? 0 : turn;
    }

    /// How much of a segment the inner edges of a corner may take: half of it when its other corner turns the same way
    /// and needs the other half.
    float Room(const Segment& segment, float turn, size_t otherCorner) const {
        return Turn(otherCorner) * turn > 0 ? segment.Length / 2 : segment.Length;
    }

    void AddCorner(size_t i) {
        const Segment& in = _segments[i - 1];
        const Segment& out = _segments[i];
        const float turn = Turn(i);
        if (turn == 0) return AddEndRib(out.Start, out.Left(), out.Distance, 0);

        const float side = turn > 0 ? 1 : -1;
        const auto addRib = [&](Vec2 inner, Vec2 outer) {
            AddRib(out.Start, side > 0 ? inner : outer, side > 0 ? outer : inner, out.Distance);
        };
        const Vec2 innerIn = in.Left() * side * _radius;
        const Vec2 innerOut = out.Left() * side * _radius;
        // The inner edges meet this far before the corner, unless a segment is too short for that.
        const float setback = _radius * std::abs(std::tan(turn / 2));
        const bool edgesMeet = setback <= std::min(Room(in, turn, i - 1), Room(out, turn, i + 1));
        const Vec2 inner = edgesMeet ? innerIn - in.Direction * setback : Vec2(0);

        if (!edgesMeet) addRib(innerIn, -innerIn);
        const int steps = std::clamp(_style.CornerVertices, 0, MaxRoundingVertices) + 1;
        for (int step = 0; step <= steps; ++step)
            addRib(inner, Rotated(-innerIn, turn * RadiansToDegrees * step / steps));
        if (!edgesMeet) addRib(innerOut, -innerOut);
    }

    void AddRib(Vec2 center, Vec2 toLeft, Vec2 toRight, float distance) {
        const Color32 color = Lerp(_style.StartColor, _style.EndColor, distance / _totalLength).ToBytes();
        const float u = distance * _style.TextureScale;
        const VertexIndex rib = _mesh.AddVertex({center + toLeft, {u, 1}, color});
        _mesh.AddVertex({center, {u, 0.5f}, color});
        _mesh.AddVertex({center + toRight, {u, 0}, color});
        if (rib == _firstVertex) return;

        // Both halves are split from the centre line alike, which keeps a pattern on it symmetrical.
        const VertexIndex before = rib - 3;
        for (const VertexIndex edge : {0, 2}) {
            _mesh.AddTriangle(before + 1, before + edge, rib + edge);
            _mesh.AddTriangle(before + 1, rib + edge, rib + 1);
        }
    }

    Mesh& _mesh;
    const LineStyle& _style;
    float _radius;
    size_t _firstVertex;
    float _totalLength = 0;
    std::vector<Segment> _segments;
};

}  // namespace

void AddLine(Mesh& mesh, std::span<const Vec2> points, const LineStyle& style) {
    LineBuilder(mesh, points, style).Build();
}

}  // namespace qm
