/*
 * Shows one flower colour's icon and count, and turns a tap on an empty slot into an OnClicked
 * event carrying that colour; the button is hooked once, by Awake or by the first Bind, whichever
 * comes first.
 */
#include "ui/windows/paint/FlowerSlotCell.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "logic/text/TextUtils.h"

namespace qm {

QM_COMPONENT(FlowerSlotCell);

void FlowerSlotCell::Bind(Fields& fields) {
    fields.Optional("_button", _button);
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_amountText", _amountText);
    fields.Optional("_emptyRoot", _emptyRoot);
    fields.Optional("_shortageMark", _shortageMark);
}

void FlowerSlotCell::EnsureListener() {
    // The handler reads _color when the tap comes, so a cell bound again reports its new colour.
    if (!_button || std::exchange(_isListenerRegistered, true)) return;
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_color); });
}

void FlowerSlotCell::Bind(FlowerColor color, int amount, bool isBottleneck) {
    EnsureListener();
    _color = color;
    ShowSprite(_iconImage, GameItemLogic::GetSprite(ToGameItemType(color)));
    // A count of -2 shows as 0 and still counts as empty below.
    if (_amountText) _amountText->SetText(TextUtils::FormatNumber(std::max(amount, 0), 1));
    SetActive(_emptyRoot, amount < 1);
    SetActive(_shortageMark, isBottleneck);
    // Only an empty colour answers a tap: it tells where more come from.
    if (_button) _button->SetInteractable(amount < 1);
}

}  // namespace qm
