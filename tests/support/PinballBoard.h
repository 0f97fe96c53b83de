/*
 * Builds a fixed pinball layout in memory, so that a simulation has walls, bumpers, a wedge, pins
 * and outlets to meet without loading a scene.
 */
#pragma once

#include "events/pinball/SummerPinballBoardLayout.h"

namespace qm {

/// A board with every kind of shape: two walls, two bumpers, a wedge and 66 pins above seven outlets.
inline SummerPinballBoardLayout MakePinballBoard() {
    using enum SummerPinballShapeKind;
    std::vector<SummerPinballShape> shapes{{.Kind = Polygon, .Center = {0, 9}, .PolygonCount = 3, .BoundingRadius = 1}};
    for (const int side : {0, 1}) {
        const float sign = side == 0 ? -1 : 1;
        shapes.push_back({.Kind = Box, .Center = {5.2f * sign, 6}, .HalfExtents = {0.09f, 12}});
        shapes.push_back({.Center = {2 * sign, 8},
                          .Radius = 0.7f,
                          .Restitution = SummerPinballSurfaceRestitution::Bumper,
                          .IsBumper = true,
                          .BumperIndex = side,
                          .BoundingRadius = 0.7f});
    }
    for (int pin = 0; pin < 66; ++pin) {
        // Rows of 11 pins, each odd row shifted right by 0.4: pin 12 is column 1 of row 1, at x =
        // 0.8 - 4.2 + 0.4 = -3 and y = 2.5.
        const Vec2 center(pin % 11 * 0.8f - 4.2f + pin / 11 % 2 * 0.4f, 1.5f + pin / 11);
        shapes.push_back({.Center = center, .Radius = 0.08f, .BoundingRadius = 0.08f});
    }
    std::vector<SummerPinballOutletArea> outlets;
    // Neighbours share an edge: outlet 0 runs from -5.25 to -3.75, outlet 6 from 3.75 to 5.25.
    for (int i = 0; i < 7; ++i) outlets.push_back({i, -5.25f + 1.5f * i, -3.75f + 1.5f * i, -1, 0});
    return {shapes, {{-0.6f, 8.7f}, {0.6f, 8.7f}, {0, 9.6f}}, outlets, 0.2f};
}

}  // namespace qm
