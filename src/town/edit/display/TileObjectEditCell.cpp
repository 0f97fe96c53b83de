/*
 * Drives the buttons shown in the world for what is being edited, and keeps them at a steady size
 * and in view. The two edit cells turn button clicks into events and leave the decision to the
 * subscribers. `TileObjectEditCell` also fits its rect to a footprint and lifts its action row
 * clear of a picture. `ConstantScreenSize` and `KeepOnScreen` measure by the main camera, so their
 * `Fit` has to run again when the view changes.
 */
#include "town/edit/display/TileObjectEditCell.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(TileObjectEditCell);
QM_COMPONENT(TileObjectPackageEditCell);
QM_COMPONENT(ConstantScreenSize);
QM_COMPONENT(KeepOnScreen);

namespace {

/// World units to a unit of the screen's canvas, as `ConstantScreenSize` scales.
float WorldPerCanvasUnit(const Camera& camera) {
    const Vec2 worldPerUnit = camera.WorldRect().Size() / Canvas::ReferenceSize;
    // The smaller ratio wins, so the reference canvas fits the view on both axes: 0.02 across and
    // 0.01 up give 0.01.
    return std::min(worldPerUnit.x, worldPerUnit.y);
}

}  // namespace

void TileObjectEditCell::Bind(Fields& fields) {
    fields.Required("_rect", _rect);
    fields.Required("_actionRow", _actionRow);
    fields.Required("_flipButton", _flipButton);
    fields.Required("_confirmButton", _confirmButton);
    fields.Required("_cancelButton", _cancelButton);
}

void TileObjectEditCell::Awake() {
    _flipButton->OnClick.Subscribe(this, [this] { OnFlipClicked.Raise(); });
    _confirmButton->OnClick.Subscribe(this, [this] { OnConfirmClicked.Raise(); });
    _cancelButton->OnClick.Subscribe(this, [this] { OnCancelClicked.Raise(); });
}

void TileObjectEditCell::Apply(Button& button, ButtonState state) {
    button.Object().SetActive(state.IsVisible);
    button.SetInteractable(state.IsInteractable);
}

// For distances, not points: the object's position is not subtracted, and depth is dropped.
Vec2 TileObjectEditCell::ToLocal(Vec3 worldVector) const {
    return Vec2(worldVector) / Vec2(Object().WorldScale());
}

void TileObjectEditCell::SetSizeByFootprint(Vec2Int footprint, Vec3 worldStepX, Vec3 worldStepY) {
    const Vec2 extraCells(glm::max(footprint - 1, 0));
    // Absolute steps keep axes that run opposite ways from cancelling out. With local steps
    // (1,0.5) and (-1,0.5), a 3x2 footprint adds 2*(1,0.5) + 1*(1,0.5) = (3,1.5) to the single
    // cell.
    _rect->SetSize(glm::abs(ToLocal(worldStepX)) * extraCells.x + glm::abs(ToLocal(worldStepY)) * extraCells.y +
                   SingleCellSize);
}

void TileObjectEditCell::SetActionRowWorldOffset(Vec3 offset) {
    _rowHome = Vec2(0, ActionRowLift) + ToLocal(offset);
    _actionRow->SetAnchoredPosition(_rowHome);
}

void TileObjectEditCell::KeepActionRowAbove(std::optional<float> worldTop) {
    // Kept because the lift depends on the zoom and may have to be worked out again for the same
    // top.
    _pictureTop = worldTop;
    RaiseOverPicture();
}

void TileObjectEditCell::RaiseOverPicture() {
    const auto camera = Camera::Main();
    if (!camera || !_pictureTop) return;
    // Measured from home each time, or earlier lifts would add up.
    _actionRow->SetAnchoredPosition(_rowHome);
    // Its size on the screen stays, so its size in the world follows the zoom.
    constexpr float Gap = 12;
    const float perUnit = WorldPerCanvasUnit(*camera);
    const float bottom = _actionRow->Object().Position().y - _actionRow->Size().y / 2 * perUnit;
    const float least = *_pictureTop + Gap * perUnit;
    // The row is only ever raised from home. With the picture's top at 5 and 0.01 per unit, the
    // bottom must reach 5.12, so a bottom at 5 goes up by 0.12.
    if (bottom < least) _actionRow->SetAnchoredPosition(_rowHome + ToLocal(Vec3(0, least - bottom, 0)));
}

void TileObjectPackageEditCell::Bind(Fields& fields) {
    fields.Required("_installButton", _installButton);
}

void TileObjectPackageEditCell::Awake() {
    _installButton->OnClick.Subscribe(this, [this] { OnInstallClicked.Raise(); });
}

void TileObjectPackageEditCell::SetInstallInteractable(bool isInteractable) {
    _installButton->SetInteractable(isInteractable);
}

void ConstantScreenSize::Fit() {
    const auto camera = Camera::Main();
    if (!camera) return;
    // Dividing by the parent's scale cancels it: for 0.01 under a parent scaled by 2, the local
    // scale is 0.005.
    Object().SetLocalScale(WorldPerCanvasUnit(*camera) / Object().Parent()->WorldScale().x);
}

void KeepOnScreen::Bind(Fields& fields) {
    fields.Value("_top", _top);
    fields.Value("_bottom", _bottom);
    fields.Value("_side", _side);
}

void KeepOnScreen::Fit() {
    const auto camera = Camera::Main();
    UIRect* const rect = UIRect::Of(Object());
    const SceneObject* const parent = Object().ParentPointer();
    if (!camera || !rect || !parent) return;
    // Its size is what a row of buttons shows now, not what it showed when last laid out.
    UIRect::RebuildAllLayouts();
    // Whatever put it somewhere else since the last shift has given it a new home.
    const Vec2 placed = rect->AnchoredPosition();
    if (!_applied || placed != *_applied) _home = placed;

    const Vec2 parentScale(parent->WorldScale());
    const Rect screen = camera->WorldRect();
    const float perUnit = WorldPerCanvasUnit(*camera);
    const Rect safe{screen.Min + Vec2(_side, _bottom) * perUnit, screen.Max - Vec2(_side, _top) * perUnit};
    Vec2 shift(0);
    // Once the parent's own position is off the screen the shift stays zero, so the rect goes back
    // home and leaves the view with it.
    if (screen.Contains(Vec2(parent->Position()))) {
        // The bounds include the shift already applied. Taking it off gives the bounds at home, so
        // a correction is not measured against itself.
        const Vec2 offset = (placed - _home) * parentScale;
        const Rect bounds = rect->WorldBounds();
        const Rect atHome{bounds.Min - offset, bounds.Max - offset};
        for (const int axis : {0, 1}) {
            if (atHome.Max[axis] > safe.Max[axis]) shift[axis] = safe.Max[axis] - atHome.Max[axis];
            // The lower edge is checked last and wins when the rect is too large. With a safe
            // range of 0 to 10, a rect from -1 to 12 first gets -2, then 1, and ends at 0 to 13.
            if (atHome.Min[axis] + shift[axis] < safe.Min[axis]) shift[axis] = safe.Min[axis] - atHome.Min[axis];
        }
    }
    // Remembered exactly as set, since the next call takes any other position for a new home.
    _applied = _home + shift / parentScale;
    if (*_applied != placed) rect->SetAnchoredPosition(*_applied);
}

}  // namespace qm
