#pragma once

#include <optional>
#include <string_view>

#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Image;

/// Draws one item: frames, nickname themes and tile-object themes as their own templates, anything else as an icon.
class GameItemVisual final : public Component {
public:
    /// An override replaces the item's icon, never its template.
    void Bind(const std::optional<GameItem>& item, SpriteRef spriteOverride = {});
    void Bind(const std::optional<GameItem>& item, std::string_view iconPathOverride);
    void SetIconAlpha(float alpha);
    void Clear();

private:
    void Bind(Fields& fields) override;

    bool TryShowTemplate(const GameItem& item);
    bool TrySpawn(const GameItem& item, const std::string& path);
    void ShowOwnNickname() const;
    void ShowIcon(SpriteRef sprite);
    void DestroySpawned();

    Handle<Image> _iconImage;
    Handle<SceneObject> _prefabRoot;
    /// Nickname themes are wide, and need a place of their own.
    Handle<SceneObject> _nicknameThemeRoot;

    Handle<SceneObject> _spawnedPrefab;
    GameItemType _spawnedType = GameItemType::Coin;
    int _spawnedIndex = GameItem::NoIndex;
};

}  // namespace qm
