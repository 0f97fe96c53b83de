#pragma once

#include <span>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/draw/Mesh.h"

namespace qm {

struct LineStyle {
    float Width = 0.1f;
    Color StartColor = Colors::White;
    Color EndColor = Colors::White;
    /// How round the ends and the corners are; with none an end is square and a corner bevelled.
    int CapVertices = 6;
    int CornerVertices = 6;
    /// The texture's u for each unit along the line. Its v runs across, from the right edge to the left.
    float TextureScale = 1;
    /// Only the stretch between these distances from the first point is drawn.
    float From = 0;
    float To = Infinity;

    bool operator==(const LineStyle&) const = default;
};

/// Adds a polyline whose pieces do not overlap at the corners, so that it can be translucent or have an outline.
void AddLine(Mesh& mesh, std::span<const Vec2> points, const LineStyle& style);

}  // namespace qm
