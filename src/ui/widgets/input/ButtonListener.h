#pragma once

#include "engine/scene/Component.h"

namespace qm {

class Button;

/// Base of components that react to one button's clicks: by default the button on their own object.
class ButtonListener : public Component {
public:
    const Handle<Button>& TargetButton() const { return _targetButton; }
    void SetTargetButton(Handle<Button> button);

protected:
    void Bind(Fields& fields) override;
    void Awake() override;

    virtual void OnButtonClicked() = 0;

private:
    Handle<Button> _targetButton;
};

}  // namespace qm
