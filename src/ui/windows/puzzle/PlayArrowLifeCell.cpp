/*
 * Keeps a cell's failed flag and its heart object in step; Awake replays the flag onto the object.
 */
#include "ui/windows/puzzle/PlayArrowLifeCell.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(PlayArrowLifeCell);

void PlayArrowLifeCell::Bind(Fields& fields) {
    fields.Required("_failedObject", _failedObject);
}

void PlayArrowLifeCell::SetFailed(bool isFailed) {
    _isFailed = isFailed;
    SetActive(_failedObject, isFailed);
}

}  // namespace qm
