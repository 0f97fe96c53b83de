#pragma once

namespace qm {

/// Marks an object whose graphics, and those beneath it, do not keep a drag from panning the town. The town's camera
/// looks for it under the pointer; the town's bubbles and the shared pass-through button carry it.
class ICameraPanPassthrough {
protected:
    virtual ~ICameraPanPassthrough() = default;
};

}  // namespace qm
