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

Vec2 TileObjectEditCell::ToLocal(Vec3 worldVector) const {
    return Vec2(worldVector) / Vec2(Object().WorldScale());
}

void TileObjectEditCell::SetSizeByFootprint(Vec2Int footprint, Vec3 worldStepX, Vec3 worldStepY) {
    const Vec2 extraCells(glm::max(footprint - 1, 0));
    _rect->SetSize(glm::abs(ToLocal(worldStepX)) * extraCells.x + glm::abs(ToLocal(worldStepY)) * extraCells.y +
                   SingleCellSize);
}

void TileObjectEditCell::SetActionRowWorldOffset(Vec3 offset) {
    _actionRow->SetAnchoredPosition(Vec2(0, ActionRowLift) + ToLocal(offset));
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
    const Vec2 worldPerUnit = camera->WorldRect().Size() / Canvas::ReferenceSize;
    Object().SetLocalScale(std::min(worldPerUnit.x, worldPerUnit.y) / Object().Parent()->WorldScale().x);
}

}  // namespace qm
