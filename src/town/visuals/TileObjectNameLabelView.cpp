/*
 * Builds the label's translation term from the object's id, so that id 12 asks for
 * "TileObject/12/Name", and leaves the wording to the label.
 */
#include "town/visuals/TileObjectNameLabelView.h"

#include "engine/scene/Fields.h"
#include "engine/text/LabelText.h"

namespace qm {

QM_COMPONENT(TileObjectNameLabelView);

void TileObjectNameLabelView::Bind(Fields& fields) {
    fields.Required("_nameText", _nameText);
}

void TileObjectNameLabelView::Bind(int tileObjectId) {
    _nameText->SetTerm(fmt::format("TileObject/{}/Name", tileObjectId));
}

void TileObjectNameLabelView::SetVisible(bool isVisible) {
    SetActive(_nameText.As<Component>(), isVisible);
}

}  // namespace qm
