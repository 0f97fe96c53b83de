/*
 * Sets each slot's active flag from its own children, on enabling and again every frame.
 */
#include "ui/widgets/layout/EmptyLayoutSlotHider.h"

#include <algorithm>

namespace qm {

QM_COMPONENT(EmptyLayoutSlotHider);

bool EmptyLayoutSlotHider::HasActiveContent(const SceneObject& slot) {
    // A child's own flag survives its slot being off, so a hidden slot can come back.
    return std::ranges::any_of(slot.ChildList(), &SceneObject::IsActiveSelf);
}

void EmptyLayoutSlotHider::Refresh() {
    for (int index = 0; index < Object().ChildCount(); ++index) {
        SceneObject& slot = *Object().ChildList()[index];
        slot.SetActive(HasActiveContent(slot));
    }
}

}  // namespace qm
