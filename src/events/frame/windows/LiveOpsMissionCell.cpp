/*
 * Fills a mission row from a Row and sends a tap on it to one of two callbacks. BindRow stores the
 * row's state and the callbacks, HandleCellClicked reads them when the tap comes, and OnDestroy
 * drops the subscription and both callbacks. The widgets are bound as optional, and direct calls
 * on them are guarded.
 */
#include "events/frame/windows/LiveOpsMissionCell.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"

namespace qm {

void LiveOpsMissionCell::Bind(Fields& fields) {
    fields.Optional("_missionIcon", _missionIcon);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_progressText", _progressText);
    fields.Optional("_progressBar", _progressBar);
    fields.Optional("_cellButton", _cellButton);
    fields.Optional("_claimableObject", _claimableObject);
}

void LiveOpsMissionCell::OnLoaded() {
    if (_cellButton) _cellButton->OnClick.Subscribe(this, &LiveOpsMissionCell::HandleCellClicked);
}

void LiveOpsMissionCell::OnDestroy() {
    if (_cellButton) _cellButton->OnClick.Unsubscribe(this);
    _onClaimClicked = nullptr;
    _onShortcutClicked = nullptr;
}

void LiveOpsMissionCell::BindRow(const Row& row, Callback onClaim, Callback onShortcut) {
    _missionIndex = row.MissionIndex;
    _isClaimableNow = row.IsClaimable;
    // Claiming wins over the shortcut, so at most one of the two flags is set.
    _isShortcutInteractable = row.IsShortcut && !row.IsClaimable;
    _onClaimClicked = std::move(onClaim);
    _onShortcutClicked = std::move(onShortcut);
    if (_titleText) _titleText->SetText(row.Title);

    const int target = row.TargetAmount;
    // Progress past the target shows as full: 7 of 5 reads 5/5. The upper bound is raised to 0
    // because std::clamp needs a high bound that is not below the low one, which a negative target
    // would break.
    const int shown = std::clamp(row.CurrentAmount, 0, std::max(target, 0));
    if (_progressText) _progressText->SetText(fmt::format("{}/{}", shown, target));
    // A target below 1 gives an empty bar and avoids a division by zero.
    if (_progressBar)
        _progressBar->SetValueWithoutNotify(target < 1 ? 0.f : static_cast<float>(shown) / static_cast<float>(target));

    SetActive(_claimableObject, _isClaimableNow);
    if (_cellButton) _cellButton->SetInteractable(_isClaimableNow || _isShortcutInteractable);
}

void LiveOpsMissionCell::HandleCellClicked() {
    if (_isClaimableNow) {
        if (_onClaimClicked) _onClaimClicked(_missionIndex);
    } else if (_isShortcutInteractable) {
        if (_onShortcutClicked) _onShortcutClicked(_missionIndex);
    }
}

}  // namespace qm
