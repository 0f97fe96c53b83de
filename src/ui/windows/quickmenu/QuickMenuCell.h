#pragma once

#include <string_view>

#include "core/Event.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class RedDotContainer;

/// One shortcut of the quick menu: an icon and a label, a lock until its feature opens, and its badge.
class QuickMenuCell final : public Component {
public:
    Event<Handle<QuickMenuCell>> OnClicked;

    void Setup(int entryIndex, SpriteRef icon, std::string_view label, bool isUnlocked, std::string_view redDotPath);
    int EntryIndex() const { return _entryIndex; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    Handle<Image> _iconImage;
    Handle<Label> _labelText;
    Handle<Button> _button;
    Handle<SceneObject> _lockedObject;
    Handle<RedDotContainer> _redDotContainer;
    int _entryIndex = 0;
};

}  // namespace qm
