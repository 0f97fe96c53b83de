/*
 * Draws one shortcut from the values given to Setup and reports its clicks. The click event
 * carries the cell itself, so that a single handler can serve many cells and read EntryIndex to
 * tell them apart.
 */
#include "ui/windows/quickmenu/QuickMenuCell.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/reddot/RedDotContainer.h"

namespace qm {

QM_COMPONENT(QuickMenuCell);

void QuickMenuCell::Bind(Fields& fields) {
    fields.Required("_iconImage", _iconImage);
    fields.Required("_labelText", _labelText);
    fields.Required("_button", _button);
    fields.Required("_lockedObject", _lockedObject);
    fields.Required("_redDotContainer", _redDotContainer);
}

void QuickMenuCell::Awake() {
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(this); });
}

void QuickMenuCell::OnDestroy() {
    // The button may be destroyed before the cell, in which case there is nothing left to
    // unsubscribe from.
    if (_button) _button->OnClick.Unsubscribe(this);
}

void QuickMenuCell::Setup(int entryIndex, SpriteRef icon, std::string_view label, bool isUnlocked,
                          std::string_view redDotPath) {
    _entryIndex = entryIndex;
    ShowSprite(_iconImage, std::move(icon));
    _labelText->SetText(std::string(label));
    SetActive(_lockedObject, !isUnlocked);
    _button->SetInteractable(isUnlocked);
    // A locked entry shows no badge, and the menu's button leaves it out of its count.
    const bool showsBadge = isUnlocked && !redDotPath.empty();
    SetActive(_redDotContainer->Object(), showsBadge);
    // The path is handed over only when the badge shows, so the container is not given an empty
    // one here.
    if (showsBadge) _redDotContainer->ChangePath(redDotPath);
}

}  // namespace qm
