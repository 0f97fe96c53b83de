#pragma once

#include <string>

#include "core/async/Task.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

/// Brings a cat in through the town's gate. In `SceneServices`. Both arrivals answer once the cat is in and its dialog
/// has opened; they answer false while another cat is coming or going.
class ICatAcquisitionFlow {
public:
    /// A copy of the record joins the save, unless the answer is false.
    virtual Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord catSaveData) = 0;
    /// For a cat that is back in the save already.
    virtual Task<bool> BeginRescueArrivalSequenceAsync(std::string catInstanceId) = 0;
    /// From the cat's first step until its last dialog has closed.
    virtual bool IsAcquisitionSequenceActive() const = 0;

protected:
    ~ICatAcquisitionFlow() = default;
};

}  // namespace qm
