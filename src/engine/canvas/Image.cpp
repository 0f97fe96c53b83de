/*
 * Builds an image's mesh from its sprite, mode and fill, and tells the layout what size it would
 * like. A partial fill first builds the whole picture and then cuts it with half planes, so
 * filling works alike in every mode. The setters mark the mesh dirty only on a change, and those
 * for the sprite and the mode, on which the preferred size depends, invalidate the layout too.
 */
#include "engine/canvas/Image.h"

#include "engine/canvas/MeshCut.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Image);

namespace {

void AppendStraightFill(Mesh& mesh, const Mesh& whole, Vec2 towards, float amount) {
    const Rect area = whole.Bounds();
    // The normal points back at the part that is kept. For a width of 0 to 200 filled to 0.25
    // rightwards, the edge stands at 100 + 200 * (0.25 - 0.5) = 50, and what lies left of it
    // stays.
    const HalfPlane edge{area.Center() + towards * area.Size() * (amount - 0.5f), -towards};
    AppendCut(mesh, whole.Vertices, whole.Indices, {&edge, 1});
}

/// `turn` is 1 for anticlockwise and -1 for clockwise.
void AppendRoundFill(Mesh& mesh, const Mesh& whole, float turn, float amount) {
    const Vec2 center = whole.Bounds().Center();
    // Two half planes bound at most half a circle.
    for (const float start : {0.f, 180.f}) {
        // An amount of 0.75 sweeps 270 degrees: one wedge from 0 to 180 and one from 180 to 270.
        // At 0.25 the second would end before it starts, and the loop stops.
        const float end = std::min(amount * 360, start + 180);
        if (end <= start) return;
        // Each normal is turned a quarter circle from its edge into the wedge; for a full half
        // circle the two coincide.
        const HalfPlane wedge[] = {{center, Rotated({0, 1}, turn * (start + 90))},
                                   {center, Rotated({0, 1}, turn * (end - 90))}};
        AppendCut(mesh, whole.Vertices, whole.Indices, wedge);
    }
}

}  // namespace

void Image::SetSprite(SpriteRef sprite) {
    // The exchange comes first so that the solid block is given up even when the sprite is equal:
    // a solid image handed null must still rebuild, to nothing.
    if (!std::exchange(_isSolid, false) && _sprite == sprite) return;
    _sprite = std::move(sprite);
    MarkMeshDirty();
    Rect().InvalidateLayout();
}

void ShowSprite(const Handle<Image>& image, SpriteRef sprite) {
    if (!image) return;
    // Compared with null before the next line moves from it.
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(std::move(sprite));
}

void Image::SetMode(ImageMode mode) {
    if (std::exchange(_mode, mode) == mode) return;
    MarkMeshDirty();
    Rect().InvalidateLayout();
}

void Image::SetFillAmount(float amount) {
    // Clamped on both sides, so 1.5 given to a full image rebuilds nothing.
    if (std::exchange(_fillAmount, Clamp01(amount)) != Clamp01(amount)) MarkMeshDirty();
}

void Image::SetFillDirection(FillDirection direction) {
    if (std::exchange(_fillDirection, direction) != direction) MarkMeshDirty();
}

Vec2 Image::NativeSize() const {
    return _sprite ? _sprite->Size * CanvasScaleOf(*_sprite) : Vec2(0);
}

qm::Rect Image::InnerRect() const {
    const qm::Rect& area = Rect().LocalRect();
    if (!_sprite || _sprite->Size.x <= 0 || _sprite->Size.y <= 0) return area;
    const ImageMode mode = EffectiveMode();
    if (mode != ImageMode::Sliced && mode != ImageMode::Sewn && mode != ImageMode::Tiled) return area;
    const SpriteBorder& border = _sprite->Border;
    const Vec2 low(border.Left, border.Bottom);
    const Vec2 high(border.Right, border.Top);
    float scale = CanvasScaleOf(*_sprite) * _borderScale;
    // As the mesh fits them: a sewn sprite shrinks its borders alike on both axes, the others on each alone.
    if (mode == ImageMode::Sewn) {
        for (const int axis : {0, 1}) {
            const float borders = low[axis] + high[axis];
            // An axis without borders is limited by the sprite's whole size instead.
            scale = std::min(scale, area.Size()[axis] / (borders > 0 ? borders : _sprite->Size[axis]));
        }
    }
    Vec2 fitted(scale);
    for (const int axis : {0, 1}) {
        const float borders = low[axis] + high[axis];
        // Borders of 20 and 20 at scale 1 in a width of 30 shrink to 0.75, or 15 each, and so meet
        // without crossing.
        if (borders > 0) fitted[axis] = std::min(scale, area.Size()[axis] / borders);
    }
    return {area.Min + low * fitted, area.Max - high * fitted};
}

void Image::SetNativeSize() {
    if (_sprite) Rect().SetSize(NativeSize());
}

float Image::PreferredWidth() const {
    const Vec2 native = NativeSize();
    const bool hasFixedHeight = !Rect().FitsContent(AxisY) && !Rect().IsStretched(AxisY);
    // Width follows height only where the height is settled apart from the content: a 200 x 100
    // sprite at height 50 asks for 100. A height that fits the content is itself worked out from
    // the width, so there the native width is used.
    return hasFixedHeight && KeepsAspect() ? Rect().PreferredHeight(0) * native.x / native.y : native.x;
}

float Image::PreferredHeight(float width) const {
    const Vec2 native = NativeSize();
    return KeepsAspect() ? width * native.y / native.x : native.y;
}

void Image::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Value("sprite", _sprite);
    fields.Value("solid", _isSolid);
    fields.Value("mode", _mode);
    fields.Value("borderScale", _borderScale);
    fields.Value("fill", _fillAmount);
    fields.Value("fillDirection", _fillDirection);
}

ImageMode Image::EffectiveMode() const {
    if (_mode != ImageMode::Auto) return _mode;
    // Needs a sprite; each caller checks for one first.
    return _sprite->Border == SpriteBorder{} ? ImageMode::Fit : ImageMode::Sewn;
}

bool Image::KeepsAspect() const {
    // Refusing an empty size here keeps the preferred sizes from dividing by zero.
    if (!_sprite || _sprite->Size.x <= 0 || _sprite->Size.y <= 0) return false;
    return EffectiveMode() == ImageMode::Fit || EffectiveMode() == ImageMode::Cover;
}

void Image::BuildMesh(Mesh& mesh) const {
    if (_fillAmount <= 0 || Rect().LocalRect().IsEmpty()) return;
    // A full image needs no cut and goes straight into the mesh.
    if (_fillAmount >= 1) return BuildWhole(mesh);

    Mesh whole;
    BuildWhole(whole);
    switch (_fillDirection) {
        case FillDirection::Right: return AppendStraightFill(mesh, whole, {1, 0}, _fillAmount);
        case FillDirection::Left: return AppendStraightFill(mesh, whole, {-1, 0}, _fillAmount);
        case FillDirection::Up: return AppendStraightFill(mesh, whole, {0, 1}, _fillAmount);
        case FillDirection::Down: return AppendStraightFill(mesh, whole, {0, -1}, _fillAmount);
        case FillDirection::Clockwise: return AppendRoundFill(mesh, whole, -1, _fillAmount);
        case FillDirection::Anticlockwise: return AppendRoundFill(mesh, whole, 1, _fillAmount);
    }
}

void Image::BuildWhole(Mesh& mesh) const {
    const qm::Rect& area = Rect().LocalRect();
    if (!_sprite) {
        if (_isSolid) mesh.AddRect(area, {{0, 0}, {1, 1}});
        return;
    }
    const ImageMode mode = EffectiveMode();
    if (mode == ImageMode::Sliced) return mesh.AddSliced(*_sprite, area, CanvasScaleOf(*_sprite) * _borderScale);
    if (mode == ImageMode::Sewn) return mesh.AddSewn(*_sprite, area, CanvasScaleOf(*_sprite) * _borderScale);
    if (mode == ImageMode::Tiled) return mesh.AddTiled(*_sprite, area, CanvasScaleOf(*_sprite) * _borderScale);

    const qm::Rect& uv = _sprite->Uv;
    if (!KeepsAspect()) return mesh.AddRect(area, uv);

    const Vec2 zoom = area.Size() / _sprite->Size;
    if (mode == ImageMode::Fit) {
        mesh.AddRect(qm::Rect::FromCenter(area.Center(), _sprite->Size * std::min(zoom.x, zoom.y)), uv);
    } else {
        // Cover fills the area and trims the texture instead. A 100 x 100 sprite in 200 x 100 has
        // zooms 2 and 1, so it shows the full width and the middle half of the height; Fit would
        // draw it at 100 x 100.
        mesh.AddRect(area, qm::Rect::FromCenter(uv.Center(), uv.Size() * zoom / std::max(zoom.x, zoom.y)));
    }
}

}  // namespace qm
