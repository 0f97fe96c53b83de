#pragma once

#include <limits>

#include "engine/scene/Component.h"

namespace qm {

/// A part of a tile object's picture that shows only at some of the object's levels, so that an upgrade is seen.
/// Such parts are switched off in the template, which is how previews show the first level.
class TileObjectLevelLook final : public Component {
public:
    /// Shows the parts under `root` that belong to this level (below 1 counts as the first) and hides the others.
    static void Apply(SceneObject& root, int level);

private:
    void Bind(Fields& fields) override;

    int _fromLevel = 1;
    int _toLevel = std::numeric_limits<int>::max();
};

}  // namespace qm
