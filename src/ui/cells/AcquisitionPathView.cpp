/*
 * Fills a list with one row per way of getting an item, taking icons and labels from
 * AcquisitionPathLogic. Each Bind to an item starts by clearing the old rows, so a view can be
 * reused for another item.
 */
#include "ui/cells/AcquisitionPathView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/AcquisitionPathLogic.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(AcquisitionPathRow);
QM_COMPONENT(AcquisitionPathView);

void AcquisitionPathRow::Setup(const AcquisitionPathDisplay& display) {
    ShowSprite(_iconImage, display.Icon);
    _labelText->SetText(display.Label);
}

void AcquisitionPathRow::Bind(Fields& fields) {
    fields.Required("_iconImage", _iconImage);
    fields.Required("_labelText", _labelText);
}

void AcquisitionPathView::Bind(GameItemType type, int index) {
    Clear();
    const auto displays = AcquisitionPathLogic::GetDisplays(type, index);
    // Clear has just hidden the object, so it must be switched on again here; with no displays it
    // stays hidden.
    Object().SetActive(!displays.empty());
    for (const AcquisitionPathDisplay& display : displays) {
        _spawnedRows.push_back(UITemplateInstantiator::Instantiate(_rowTemplate, _rowRoot));
        _spawnedRows.back()->Setup(display);
    }
}

void AcquisitionPathView::Clear() {
    DestroyObjects(_spawnedRows);
    Object().SetActive(false);
}

void AcquisitionPathView::Bind(Fields& fields) {
    fields.Required("_rowTemplate", _rowTemplate);
    fields.Required("_rowRoot", _rowRoot);
}

}  // namespace qm
