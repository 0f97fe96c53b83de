#pragma once

#include <string>

#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class SpriteRenderer;

/// A spot on which one kind of feed grows.
class FeedSpawnSlot final : public Component {
public:
    /// Its key in the save.
    const std::string& SlotId() const { return _slotId; }
    int FeedIndex() const { return _feedIndex; }
    bool HasSpawnedFeed() const { return _hasSpawnedFeed; }

    /// Without a sprite it keeps the one it has.
    void SetSpawned(bool isSpawned, SpriteRef feedSprite = {});
    bool IsTapInside(Vec2 worldPosition) const;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    std::string _slotId;
    int _feedIndex = 0;
    Handle<SpriteRenderer> _feedRenderer;
    float _tapRadius = 0.6f;
    bool _hasSpawnedFeed = false;
};

}  // namespace qm
