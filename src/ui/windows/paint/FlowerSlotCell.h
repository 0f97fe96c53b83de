#pragma once

#include "core/Event.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class SceneObject;

/// One flower colour of the extractor: how many the player holds, whether it is the scarcest, and, when there are
/// none, a tap that says where to find more.
class FlowerSlotCell final : public Component {
public:
    Event<FlowerColor> OnClicked;

    void Bind(FlowerColor color, int amount, bool isBottleneck);
    FlowerColor Color() const { return _color; }

private:
    void Bind(Fields& fields) override;
    void Awake() override { EnsureListener(); }
    void EnsureListener();

    Handle<qm::Button> _button;
    Handle<Image> _iconImage;
    Handle<Label> _amountText;
    Handle<SceneObject> _emptyRoot;
    Handle<SceneObject> _shortageMark;

    FlowerColor _color = FlowerColor::Red;
    bool _isListenerRegistered = false;
};

}  // namespace qm
