#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;

/// A tab of the shop, with one caption for when it is selected and one for when it is not.
class ShopTab final : public Component {
public:
    Event<>& OnClick();
    void SetSelected(bool isSelected);

private:
    void Bind(Fields& fields) override;

    Handle<Button> _button;
    Handle<SceneObject> _selectedText;
    Handle<SceneObject> _unselectedText;
};

}  // namespace qm
