#include "ui/widgets/input/CameraPanPassthrough.h"

#include "engine/canvas/Graphic.h"

namespace qm {

QM_COMPONENT(CameraPanPassthroughButton);

void CameraPanPassthroughSetup::SweepDisplayOnlyBranches(ObjectRef parent) {
    if (!parent.Get()) return;
    for (const auto& branch : parent.Get()->Children()) {
        if (!ContainsInputOwner(branch)) SetBranchRaycastTargetOff(branch);
    }
}

bool CameraPanPassthroughSetup::ContainsInputOwner(ObjectRef branch) {
    return branch.Get() && branch.Get()->GetComponentInChildren<IPointerHandler>(Inactive::Include);
}

void CameraPanPassthroughSetup::SetBranchRaycastTargetOff(ObjectRef branchRoot) {
    if (!branchRoot.Get()) return;
    for (const auto& graphic : branchRoot.Get()->GetComponentsInChildren<Graphic>(Inactive::Include)) {
        graphic->SetRaycastTarget(false);
    }
}

void CameraPanPassthroughSetup::SetRaycastTargetOff(const Handle<Graphic>& graphic) {
    if (graphic) graphic->SetRaycastTarget(false);
}

void CameraPanPassthroughSetup::AttachPanPassthrough(ObjectRef branchRoot) {
    if (branchRoot.Get()) branchRoot.Get()->GetOrAddComponent<CameraPanPassthroughButton>();
}

}  // namespace qm
