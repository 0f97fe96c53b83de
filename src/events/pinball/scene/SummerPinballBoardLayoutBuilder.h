#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "events/pinball/SummerPinballBoardLayout.h"

namespace qm {

class SceneObject;
class SpriteRenderer;
class SummerPinballBumper;
class SummerPinballObstacle;
class SummerPinballOutlet;

/// Reads a board's layout off its scene: the sprites of its obstacles and outlets are the shapes that the ball meets,
/// so what the player sees and what the ball hits cannot drift apart. Everything is in the board root's own units.
/// Each authoring fault that would part the two is logged; what can still be built is.
namespace SummerPinballBoardLayoutBuilder {

inline constexpr float TangentRetention = 1;
/// Of the pivot and squareness checks, relative; and an outlet's allowed turn, in degrees.
inline constexpr float ShapeTolerance = 0.01f;

/// Every obstacle under the root, inactive ones too, in hierarchy order: the order in which the ball tests them.
/// `obstacles` receives them; a shape's `SourceIndex` points into it. Throws where the layout cannot be made: no root,
/// no usable outlet, or a ball of no size.
SummerPinballBoardLayout Build(const SceneObject* boardRoot, std::span<const Handle<SummerPinballOutlet>> outlets,
                               std::span<const Handle<SummerPinballBumper>> bumpers, float ballLogicalRadius,
                               std::vector<Handle<SummerPinballObstacle>>* obstacles = nullptr);

/// Appends a polygon's vertices to `vertices`.
bool TryBuildShape(const SceneObject& boardRoot, SummerPinballObstacle* obstacle, std::vector<Vec2>& vertices,
                   SummerPinballShape& shape);
int ResolveBumperIndex(const SummerPinballObstacle& obstacle, std::span<const Handle<SummerPinballBumper>> bumpers);
std::optional<Vec2> TryGetLocalSize(const SpriteRenderer* renderer);
/// Logs a pivot that is off the sprite's centre, and honours it.
Vec2 LocalCenter(const SpriteRenderer* renderer, Vec2 localSize, std::string_view ownerName);
Vec2 ToBoardUnits(const SceneObject& boardRoot, const SceneObject& child, Vec2 localPoint);
Vec2 HalfExtentsInBoardUnits(const SceneObject& boardRoot, const SceneObject& child, Vec2 localSize);
/// The child's turn against the board's, in (-180, 180] degrees.
float RotationDifference(const SceneObject& boardRoot, const SceneObject& child);

}  // namespace SummerPinballBoardLayoutBuilder
}  // namespace qm
