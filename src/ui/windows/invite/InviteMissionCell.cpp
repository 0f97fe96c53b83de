/*
 * Fills one mission row and passes its button clicks on through an event. `OnInitialize` has to
 * run before clicks are heard; after that, `SetInfo` and `SetState` may be called repeatedly to
 * redraw the row.
 */
#include "ui/windows/invite/InviteMissionCell.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/palette/TileObjectPaletteSelection.h"

namespace qm {

QM_COMPONENT(InviteMissionCell);

void InviteMissionCell::Bind(Fields& fields) {
    fields.Optional("_nameText", _nameText);
    fields.Optional("_rewardItemCell", _rewardItemCell);
    fields.Optional("_actionButton", _actionButton);
    fields.Optional("_actionLabelText", _actionLabelText);
    fields.Optional("_completeGroup", _completeGroup);
    fields.Optional("_actionButtonBackground", _actionButtonBackground);
    fields.Value("_lockedActionColor", _lockedActionColor);
    fields.Value("_claimableActionColor", _claimableActionColor);
}

void InviteMissionCell::OnInitialize() {
    // `std::exchange` returns the old value, so the first call sees false and goes on while later
    // calls return. A second subscription could raise the event twice for one click.
    if (std::exchange(_isInitialized, true)) return;
    if (_actionButton) _actionButton->OnClick.Subscribe(this, [this] { OnActionClicked.Raise(); });
}

void InviteMissionCell::OnDestroy() {
    if (_actionButton) _actionButton->OnClick.Unsubscribe(this);
    // Drops the outside listeners too, so their callbacks are not kept beyond the cell.
    OnActionClicked.Clear();
}

void InviteMissionCell::SetInfo(std::string_view missionName, const std::optional<GameItem>& rewardItem) {
    if (_nameText) _nameText->SetText(std::string(missionName));
    if (!_rewardItemCell) return;
    if (!rewardItem) {
        // Without a reward the cell is blanked, icon and preview included, so that nothing remains
        // from an earlier call.
        _rewardItemCell->Setup(nullptr, "", GameItemType::Coin, -1);
        _rewardItemCell->SetIconSprite(nullptr);
        return _rewardItemCell->DisableJustPreviewOnClick();
    }
    // A tile object takes its icon and its preview from the same mission palette, so both show the
    // same colours; other types need no palette.
    const bool isTileObject = rewardItem->Type == GameItemType::TileObject;
    const SpriteRef icon =
        isTileObject ? GameItemLogic::GetTileObjectPaletteSprite(rewardItem->Index, InviteLogic::MissionRewardPaletteId)
                     : GameItemLogic::GetSprite(rewardItem->Type, rewardItem->Index);
    _rewardItemCell->Setup(icon, std::to_string(rewardItem->Amount), rewardItem->Type, rewardItem->Index);
    _rewardItemCell->EnableJustPreviewOnClick(
        *rewardItem,
        isTileObject ? TileObjectPaletteSelection::ForSingleTileObject(InviteLogic::MissionRewardPaletteId) : nullptr);
}

void InviteMissionCell::SetState(InviteMissionState state, std::string_view lockedActionLabel,
                                 std::string_view claimActionLabel) {
    const bool isClaimed = state == InviteMissionState::Claimed;
    SetActive(_actionButton, !isClaimed);
    SetActive(_completeGroup, isClaimed);
    // A claimed mission has its button hidden, so the label and colour below are left as they
    // were.
    if (isClaimed) return;
    const bool isClaimable = state == InviteMissionState::Claimable;
    if (_actionLabelText) _actionLabelText->SetText(std::string(isClaimable ? claimActionLabel : lockedActionLabel));
    if (const Handle<Image> background = ActionBackground()) {
        background->SetColor(isClaimable ? _claimableActionColor : _lockedActionColor);
    }
}

Handle<Image> InviteMissionCell::ActionBackground() const {
    // The bound image wins; otherwise the button's own `Image` is used, and null means that there
    // is nothing to tint.
    if (_actionButtonBackground) return _actionButtonBackground;
    return _actionButton ? _actionButton->GetComponent<Image>() : nullptr;
}

}  // namespace qm
