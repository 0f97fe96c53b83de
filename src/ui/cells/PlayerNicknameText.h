#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Label;

/// Beside a label: keeps the player's own nickname in it, literally.
class PlayerNicknameText final : public Component {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { _nicknameWatch = {}; }

    void Refresh();

    Handle<Label> _nicknameText;
    Subscription _nicknameWatch;
};

}  // namespace qm
