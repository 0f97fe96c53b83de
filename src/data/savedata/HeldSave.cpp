/*
 * Ties a flow to a save by its identity, not by a pointer that could dangle.
 */
#include "data/savedata/HeldSave.h"

#include "data/savedata/PlayerSaveData.h"

namespace qm {

HeldSave HeldSave::Current() {
    const PlayerSaveData* save = FindCurrentSave();
    return save ? HeldSave(save->Identity()) : HeldSave();
}

PlayerSaveData* HeldSave::Find() const {
    PlayerSaveData* save = FindCurrentSave();
    // Zero is the empty hold.
    return save && _identity != 0 && save->Identity() == _identity ? save : nullptr;
}

}  // namespace qm
