/*
 * Draws the feed cells and bowl cells of the feeding station, each raising its current index when
 * its button is tapped. A cell can be set up repeatedly, so it remembers what it shows and what a
 * tap on it means, and renews the press rule when that changes. The bowl's three setup methods go
 * through ShowContent, which switches the parts on or off before each fills in its own.
 */
#include "ui/windows/feeding/FeedingStationCells.h"

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"

namespace qm {
namespace {

std::string CountText(int count) {
    return "x" + std::to_string(count);
}

/// Tells the press rule when what a tap on the cell does has changed from what it did.
template <class Meaning>
void Mean(const Component& cell, std::optional<Meaning>& meaning, Meaning now) {
    // The first setup has no earlier meaning, so it renews nothing, and neither does setting the
    // same value again.
    if (meaning && *meaning != now) PressRule::Renew(cell.Object());
    meaning = now;
}

}  // namespace

QM_COMPONENT(FeedCell);
QM_COMPONENT(FeedingStationSlotCell);

void FeedCell::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Required("_iconImage", _iconImage);
    fields.Optional("_countText", _countText);
    fields.Optional("_disabledOverlayObject", _disabledOverlayObject);
}

void FeedCell::Awake() {
    // The index is read at the tap and not at subscription, so this one handler stays right after
    // each later Setup.
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_feedIndex); });
}

void FeedCell::Setup(int feedIndex, std::string_view iconPath, int ownedCount) {
    // Set before SetOwnedCount, which builds the cell's meaning from it.
    _feedIndex = feedIndex;
    ShowSprite(_iconImage, Sprite::Load(iconPath));
    SetOwnedCount(ownedCount);
}

void FeedCell::SetOwnedCount(int ownedCount) {
    // Only the step between none and some matters: going from 5 to 4 leaves the press alone, going
    // from 1 to 0 renews it.
    Mean(*this, _meaning, std::pair(_feedIndex, ownedCount > 0));
    if (_countText) {
        _countText->SetText(CountText(ownedCount));
        SetActive(_countText, ownedCount > 0);
    }
    SetActive(_disabledOverlayObject, ownedCount < 1);
}

void FeedingStationSlotCell::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Required("_iconImage", _iconImage);
    fields.Optional("_countText", _countText);
    fields.Optional("_lockedObject", _lockedObject);
    fields.Optional("_lockPriceText", _lockPriceText);
    fields.Optional("_emptyObject", _emptyObject);
}

void FeedingStationSlotCell::Awake() {
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_slotIndex); });
}

void FeedingStationSlotCell::ShowContent(int slotIndex, Kind kind) {
    _slotIndex = slotIndex;
    // The remaining count is not part of the meaning, so a filled bowl going from 3 to 2 does not
    // renew the press.
    Mean(*this, _meaning, std::pair(slotIndex, kind));
    // Next and Locked look alike here; SetupLocked tells them apart by the price.
    const bool isLocked = kind == Kind::Next || kind == Kind::Locked, isEmpty = kind == Kind::Empty;
    SetActive(_lockedObject, isLocked);
    SetActive(_emptyObject, isEmpty);
    SetActive(_iconImage, !isLocked && !isEmpty);
    SetActive(_countText, !isLocked && !isEmpty);
}

void FeedingStationSlotCell::SetupLocked(int slotIndex, std::string_view priceText, bool isUnlockable) {
    ShowContent(slotIndex, isUnlockable ? Kind::Next : Kind::Locked);
    if (!_lockPriceText) return;
    // The text is emptied for a bowl that cannot be opened yet, so no price from an earlier setup
    // lingers.
    _lockPriceText->SetText(isUnlockable ? std::string(priceText) : std::string());
    SetActive(_lockPriceText, isUnlockable);
}

void FeedingStationSlotCell::SetupEmpty(int slotIndex) {
    ShowContent(slotIndex, Kind::Empty);
}

void FeedingStationSlotCell::SetupFilled(int slotIndex, std::string_view iconPath, int remainingCount) {
    // Comes first to switch the picture and count back on after a locked or empty state.
    ShowContent(slotIndex, Kind::Filled);
    ShowSprite(_iconImage, Sprite::Load(iconPath));
    if (_countText) _countText->SetText(CountText(remainingCount));
}

}  // namespace qm
