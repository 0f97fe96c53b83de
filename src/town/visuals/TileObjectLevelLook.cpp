/*
 * Switches level-dependent parts on or off, counting both ends of a part's range as inside it.
 */
#include "town/visuals/TileObjectLevelLook.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(TileObjectLevelLook);

void TileObjectLevelLook::Bind(Fields& fields) {
    fields.Value("_fromLevel", _fromLevel);
    fields.Value("_toLevel", _toLevel);
}

void TileObjectLevelLook::Apply(SceneObject& root, int level) {
    level = std::max(level, 1);
    // Includes inactive parts, or one hidden at an earlier level could not be shown again.
    for (const auto& look : root.GetComponentsInChildren<TileObjectLevelLook>(Inactive::Include)) {
        look->Object().SetActive(level >= look->_fromLevel && level <= look->_toLevel);
    }
}

}  // namespace qm
