/*
 * Presents a region's title, description and contents, and passes the player's choice on through
 * two events. Confirm only raises its event, while both cancel buttons share one handler that also
 * closes the window. Callers subscribe anew for each showing, because disabling the window clears
 * the events and the content cells.
 */
#include "ui/windows/region/BuyRegionWindow.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(BuyRegionWindow);

void BuyRegionWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_titleText", _titleText);
    fields.Required("_descriptionText", _descriptionText);
    fields.Required("_confirmButton", _confirmButton);
    fields.Required("_cancelButton", _cancelButton);
    fields.Required("_cancelButtonSecondary", _cancelButtonSecondary);
    fields.Required("_openContentArea", _openContentArea);
    fields.Required("_contentCellPrefab", _contentCellPrefab);
    fields.Required("_contentContainer", _contentContainer);
}

void BuyRegionWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] { OnConfirmClicked.Raise(); });
    _cancelButton->OnClick.Subscribe(this, &BuyRegionWindow::HandleCancelClicked);
    _cancelButtonSecondary->OnClick.Subscribe(this, &BuyRegionWindow::HandleCancelClicked);
}

void BuyRegionWindow::OnDisable() {
    OnConfirmClicked.Clear();
    OnCancelClicked.Clear();
    SetContentCells({});
}

void BuyRegionWindow::SetTitleText(std::string title) {
    _titleText->SetText(std::move(title));
}

void BuyRegionWindow::SetDescriptionText(std::string description) {
    _descriptionText->SetText(std::move(description));
}

// Replaces the whole list. An empty span removes the cells and hides the content area. The prefab
// must hold a child named "Image - front" with an Image, and a Label somewhere below it.
void BuyRegionWindow::SetContentCells(std::span<const Content> contents) {
    DestroyObjects(_spawnedCells);
    SetActive(_openContentArea, !contents.empty());
    for (const Content& content : contents) {
        const auto cell = UITemplateInstantiator::Instantiate(_contentCellPrefab, _contentContainer);
        cell->Find("Image - front")->GetComponent<Image>()->SetSprite(content.Icon);
        cell->GetComponentInChildren<Label>(Inactive::Include)->SetText(content.Name);
        _spawnedCells.push_back(cell);
    }
}

void BuyRegionWindow::HandleCancelClicked() {
    // The first press sets the flag and reads false, so it goes on; a second reads true and stops.
    // OnShow resets it.
    if (std::exchange(_isClosingByButton, true)) return;
    // Raised before the pop, since OnDisable drops the subscribers.
    OnCancelClicked.Raise();
    PopIfTop().Forget();
}

}  // namespace qm
