#pragma once

#include "engine/scene/Component.h"

namespace qm {

class LabelText;

/// Shows a tile object's name in the player's language.
class TileObjectNameLabelView final : public Component {
public:
    void Bind(int tileObjectId);
    void SetVisible(bool isVisible);

private:
    void Bind(Fields& fields) override;

    Handle<LabelText> _nameText;
};

}  // namespace qm
