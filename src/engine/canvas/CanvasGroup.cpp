/*
 * Ties a group's fade and its two pointer switches to named fields.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(CanvasGroup);

void CanvasGroup::Bind(Fields& fields) {
    fields.Value("alpha", _alpha);
    fields.Value("interactable", _isInteractable);
    fields.Value("blocksRaycasts", _blocksRaycasts);
}

}  // namespace qm
