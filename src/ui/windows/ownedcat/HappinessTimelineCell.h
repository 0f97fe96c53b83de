#pragma once

#include <string>

#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Image;
class Label;

/// One change in the selected cat's happiness: what happened, by how much, and an arrow up or down.
class HappinessTimelineCell final : public Component {
public:
    void Setup(std::string eventText, int delta);

private:
    void Bind(Fields& fields) override;

    Handle<Label> _eventText;
    Handle<Label> _deltaText;
    Handle<Image> _directionIcon;
    SpriteRef _gainSprite;
    SpriteRef _lossSprite;
};

}  // namespace qm
