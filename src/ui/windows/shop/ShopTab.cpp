/*
 * Passes on the clicks of a tab's button and swaps its two captions, of which SetSelected shows
 * exactly one; choosing the tab is left to the caller.
 */
#include "ui/windows/shop/ShopTab.h"

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ShopTab);

Event<>& ShopTab::OnClick() {
    return _button->OnClick;
}

void ShopTab::SetSelected(bool isSelected) {
    _selectedText->SetActive(isSelected);
    _unselectedText->SetActive(!isSelected);
}

void ShopTab::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Required("_selectedText", _selectedText);
    fields.Required("_unselectedText", _unselectedText);
}

}  // namespace qm
