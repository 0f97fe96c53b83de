#pragma once

#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "town/camera/ICameraPanPassthrough.h"

namespace qm {

class Graphic;

/// On a button over the town: a tap clicks it, and a drag lets go of it and pans the camera.
class CameraPanPassthroughButton final : public Component, public ICameraPanPassthrough, public IDragHandler {
public:
    void OnBeginDrag(PointerEvent& event) override { event.IsEligibleForClick = false; }
};

/// Opens a window that lies over the town to the camera's drags. Given nothing, each step does nothing.
class CameraPanPassthroughSetup {
public:
    /// Lets touches through each child of `parent` that only displays something.
    static void SweepDisplayOnlyBranches(ObjectRef parent);
    /// Whether anything in the branch, active or not, handles pointers.
    static bool ContainsInputOwner(ObjectRef branch);
    static void SetBranchRaycastTargetOff(ObjectRef branchRoot);
    static void SetRaycastTargetOff(const Handle<Graphic>& graphic);
    static void AttachPanPassthrough(ObjectRef branchRoot);
};

}  // namespace qm
