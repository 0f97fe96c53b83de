/*
 * Draws a nine-sliced sprite of which only a part is filled, along a line or around a corner.
 * BuildMesh chooses the path. A straight fill shrinks the area first and slices what is left into
 * nine quads. A radial fill slices the whole area, splits it at the middle as well, and lets each
 * cell work out its own share. Both take their cutting lines from Slice, which pairs positions on
 * the canvas with places in the sprite.
 */
#include "ui/widgets/SlicedFilledImage.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(SlicedFilledImage);

namespace {

/// The four lines that cut a sprite along one axis: where they stand, and what they show.
struct SliceLines {
    // Low edge, end of the low border, start of the high border, high edge. The same index in Uv
    // belongs to the same line.
    std::array<float, 4> At;
    std::array<float, 4> Uv;

    // Finds the slice that holds the position and interpolates within it alone, as each slice has
    // its own stretch. With At 0, 10, 90, 100 and Uv 0, 0.25, 0.75, 1, position 5 gives 0.125 and
    // position 50 gives 0.5.
    float UvAt(float position) const {
        const int slice = position <= At[1] ? 0 : position <= At[2] ? 1 : 2;
        return Lerp(Uv[slice], Uv[slice + 1], InverseLerp(At[slice], At[slice + 1], position));
    }

    /// With a line through the middle, so that no cell straddles two quadrants.
    std::vector<float> WithCenter() const {
        std::vector<float> lines(At.begin(), At.end());
        const float center = (At[0] + At[3]) / 2;
        // A line already within 0.001 of the middle serves as the centre, which avoids a sliver of
        // a cell. Otherwise 0, 10, 70, 100 becomes 0, 10, 50, 70, 100.
        if (std::ranges::none_of(At, [center](float line) { return std::abs(line - center) <= 0.001f; })) {
            lines.push_back(center);
        }
        std::ranges::sort(lines);
        return lines;
    }
};

SliceLines Slice(const Sprite& sprite, const Rect& area, int axis) {
    const SpriteBorder& border = sprite.Border;
    const Vec2 borders = axis == AxisX ? Vec2(border.Left, border.Right) : Vec2(border.Bottom, border.Top);
    // Turns borders in sprite pixels into texture units: 16 of 64 pixels, in a sprite that spans
    // 0.5 of the texture, is 0.125.
    const Vec2 inUv = borders / sprite.Size[axis] * sprite.Uv.Size()[axis];

    Vec2 shown = borders * CanvasScaleOf(sprite);
    const float total = shown[0] + shown[1];
    // Borders that do not fit shrink in proportion so that the inner lines never cross: two of 20
    // in a width of 30 become 15 each, and the middle gets no width. The insets in the texture
    // stay, so the whole border is still shown, only squeezed.
    if (total > area.Size()[axis] && total > 0) shown *= area.Size()[axis] / total;

    const auto lines = [axis](const Rect& outer, Vec2 insets) {
        return std::array{outer.Min[axis], outer.Min[axis] + insets[0], outer.Max[axis] - insets[1], outer.Max[axis]};
    };
    return {lines(area, shown), lines(sprite.Uv, inUv)};
}

/// The part of `whole` that a straight fill covers.
Rect FilledPart(Rect whole, int axis, float amount, bool isFromHighEnd) {
    // Half of a span from 0 to 100 is 0 to 50, or 50 to 100 from the high end.
    const float length = whole.Size()[axis] * amount;
    if (isFromHighEnd) {
        whole.Min[axis] = whole.Max[axis] - length;
    } else {
        whole.Max[axis] = whole.Min[axis] + length;
    }
    return whole;
}

/// Clockwise from the bottom left.
using Corners = std::array<Vec2, 4>;

Corners CornersOf(const Rect& rect) {
    return {rect.Min, Vec2(rect.Min.x, rect.Max.y), rect.Max, Vec2(rect.Max.x, rect.Min.y)};
}

// Moves corners along one axis only: y while the angle is below 45 degrees, x above it. A fill of
// 0.25 is 22.5 degrees, so y is set about 0.41 of the way from the pivot to the opposite corner.
void CutRadially(Corners& corners, float fill, bool clockwise, int pivot) {
    const float angle = fill * 90 * DegreesToRadians;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    if (cosine == sine) return;

    const int next = (pivot + 1) % 4;
    const int opposite = (pivot + 2) % 4;
    const int previous = (pivot + 3) % 4;
    if (sine > cosine) {
        const float x = Lerp(corners[pivot].x, corners[opposite].x, cosine / sine);
        const int partner = pivot >= 2 ? pivot : clockwise ? opposite : previous;
        corners[clockwise ? next : opposite].x = corners[partner].x = x;
    } else {
        const float y = Lerp(corners[pivot].y, corners[opposite].y, sine / cosine);
        const int partner = pivot == 1 || pivot == 2 ? pivot : clockwise ? previous : opposite;
        corners[clockwise ? opposite : next].y = corners[partner].y = y;
    }
}

/// How far a radial fill has come in one cell, and the corner that it turns about.
struct CellFill {
    float Amount;
    int Pivot;
};

CellFill FillOfCell(FillMethod method, float amount, int origin, bool isRight, bool isUpper) {
    const int quadrant = isRight ? (isUpper ? 2 : 3) : (isUpper ? 1 : 0);
    if (method == FillMethod::Radial90) return {quadrant == Clamp(origin, 0, 3) ? amount : 0, quadrant};
    if (method == FillMethod::Radial180) {
        const int half = origin == 0 || origin == 2 ? isUpper : isRight;
        return {2 * amount - static_cast<float>(half), (origin + 2 * half) % 4};
    }
    // Each quadrant takes a quarter of the fill in turn. At 0.4 the product is 1.6: quadrant 0
    // gets 1.6 and is drawn whole, quadrant 1 gets 0.6 and is cut, and quadrant 2 gets -0.4 and is
    // left out.
    return {4 * amount - static_cast<float>(quadrant), (origin + quadrant) % 4};
}

void AddQuad(Mesh& mesh, const Corners& at, const Corners& uv) {
    mesh.AddQuad({at[0], uv[0]}, {at[1], uv[1]}, {at[2], uv[2]}, {at[3], uv[3]});
}

}  // namespace

void SlicedFilledImage::SetFillAmount(float amount) {
    // Compares after clamping, so raising the amount from 1 to 1.3 changes nothing.
    if (!Approximately(Clamp01(amount), _fillAmount)) Change(_fillAmount, Clamp01(amount));
}

void SlicedFilledImage::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Value("_sprite", _sprite);
    fields.Value("_fillAmount", _fillAmount);
    fields.Value("_fillMethod", _fillMethod);
    fields.Value("_fillOrigin", _fillOrigin);
    fields.Value("_fillClockwise", _fillClockwise);
}

void SlicedFilledImage::BuildMesh(Mesh& mesh) const {
    // The builders below use the sprite without a test and rely on this one.
    if (!_sprite || _fillAmount <= 0) return;
    switch (_fillMethod) {
        case FillMethod::Horizontal: return BuildStraight(mesh, AxisX);
        case FillMethod::Vertical: return BuildStraight(mesh, AxisY);
        default: return BuildRadial(mesh);
    }
}

void SlicedFilledImage::BuildStraight(Mesh& mesh, int axis) const {
    // The type is written qm::Rect because the member function Rect() hides its name here. The
    // amount is clamped because a value bound from the markup does not pass through SetFillAmount.
    const qm::Rect area = FilledPart(Rect().LocalRect(), axis, Clamp01(_fillAmount), _fillOrigin > 0);
    const qm::Rect uv = FilledPart(_sprite->Uv, axis, Clamp01(_fillAmount), _fillOrigin > 0);
    std::array lines{Slice(*_sprite, area, AxisX), Slice(*_sprite, area, AxisY)};
    // Slice works with the whole sprite, so lines beyond the filled part are pulled back to its
    // edge. Half a fill from the low end turns 0, 0.25, 0.75, 1 into 0, 0.25, 0.5, 0.5.
    for (float& line : lines[axis].Uv) line = Clamp(line, uv.Min[axis], uv.Max[axis]);

    const auto& [x, y] = lines;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddQuad(mesh, CornersOf({{x.At[column], y.At[row]}, {x.At[column + 1], y.At[row + 1]}}),
                    CornersOf({{x.Uv[column], y.Uv[row]}, {x.Uv[column + 1], y.Uv[row + 1]}}));
        }
    }
}

void SlicedFilledImage::BuildRadial(Mesh& mesh) const {
    const SliceLines x = Slice(*_sprite, Rect().LocalRect(), AxisX);
    const SliceLines y = Slice(*_sprite, Rect().LocalRect(), AxisY);
    const std::vector<float> columns = x.WithCenter();
    const std::vector<float> rows = y.WithCenter();
    // The added centre lines have no entry in Uv, so texture places are looked up by position.
    const auto uvAt = [&](Vec2 point) { return Vec2(x.UvAt(point.x), y.UvAt(point.y)); };

    for (size_t column = 0; column + 1 < columns.size(); ++column) {
        for (size_t row = 0; row + 1 < rows.size(); ++row) {
            const qm::Rect cell{{columns[column], rows[row]}, {columns[column + 1], rows[row + 1]}};
            AddRadialCell(mesh, cell, {uvAt(cell.Min), uvAt(cell.Max)});
        }
    }
}

void SlicedFilledImage::AddRadialCell(Mesh& mesh, const qm::Rect& cell, const qm::Rect& uv) const {
    // The cell's own centre tells its quadrant, which is clear-cut because no cell crosses the
    // middle.
    const Vec2 fromCenter = cell.Center() - Rect().LocalRect().Center();
    const auto [amount, pivot] =
        FillOfCell(_fillMethod, _fillAmount, _fillOrigin, fromCenter.x >= 0, fromCenter.y >= 0);
    if (amount <= 0) return;

    Corners positions = CornersOf(cell);
    Corners uvs = CornersOf(uv);
    if (amount < 1) {
        // Positions and texture places get the same cut, so the sprite is cropped and not
        // distorted. The clamp keeps the index valid, since % leaves a negative origin negative.
        for (Corners* corners : {&positions, &uvs}) CutRadially(*corners, amount, _fillClockwise, Clamp(pivot, 0, 3));
    }
    AddQuad(mesh, positions, uvs);
}

}  // namespace qm
