/*
 * Draws an item either as a spawned template or as an icon, never both. Bind tries the template
 * first and clears the icon if that works; otherwise it removes any earlier template and falls
 * back to a sprite. The spawned object is remembered with its type and index, so binding the same
 * item again reuses it.
 */
#include "ui/cells/GameItemVisual.h"

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(GameItemVisual);

void GameItemVisual::Bind(const std::optional<GameItem>& item, SpriteRef spriteOverride) {
    if (item && TryShowTemplate(*item)) return ShowIcon(nullptr);
    DestroySpawned();
    // The override wins, then the item's own icon. With neither, the null sprite clears the image.
    ShowIcon(spriteOverride || !item ? spriteOverride : GameItemLogic::GetSprite(item->Type, item->Index));
}

void GameItemVisual::Bind(const std::optional<GameItem>& item, std::string_view iconPathOverride) {
    const SpriteRef sprite = Sprite::Load(iconPathOverride);
    Bind(item, sprite);
    // Warns only when the path mattered: a spawned template ignores the override. In the failing
    // case the item's own icon is shown.
    if (!sprite && !iconPathOverride.empty() && !_spawnedPrefab) {
        Log::Warning("[GameItemVisual] 아이콘 경로 로드 실패: {}", iconPathOverride);
    }
}

void GameItemVisual::SetIconAlpha(float alpha) {
    if (_iconImage) _iconImage->SetAlpha(Clamp(alpha, 0.f, 1.f));
}

void GameItemVisual::Clear() {
    DestroySpawned();
    ShowIcon(nullptr);
}

void GameItemVisual::Bind(Fields& fields) {
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_prefabRoot", _prefabRoot);
    fields.Optional("_nicknameThemeRoot", _nicknameThemeRoot);
}

bool GameItemVisual::TryShowTemplate(const GameItem& item) {
    const std::string path = GameItemLogic::GetPrefabPath(item.Type, item.Index);
    if (path.empty()) return false;
    // The type and index outlive a destroyed template, so they count only while the handle is set.
    const bool isShown = _spawnedPrefab && _spawnedType == item.Type && _spawnedIndex == item.Index;
    if (!isShown && !TrySpawn(item, path)) return false;
    // Runs for a reused template as well, since the nickname may have changed since the last Bind.
    if (item.Type == GameItemType::ProfileNicknameTheme) ShowOwnNickname();
    return true;
}

bool GameItemVisual::TrySpawn(const GameItem& item, const std::string& path) {
    // Removed before the load, so a failure leaves no template of another item behind the icon.
    DestroySpawned();
    const TemplateRef prefab = Template::Load(path);
    if (!prefab) {
        Log::Error("[GameItemVisual] 프리팹 로드 실패: {} ({} {})", path, EnumName(item.Type), item.Index);
        return false;
    }
    Handle<SceneObject> parent = _prefabRoot ? _prefabRoot : Handle(&Object());
    if (item.Type == GameItemType::ProfileNicknameTheme && _nicknameThemeRoot) parent = _nicknameThemeRoot;
    _spawnedPrefab = UITemplateInstantiator::Instantiate(prefab, parent);
    _spawnedPrefab->GetOrAddComponent<UIRect>()->Stretch();
    _spawnedType = item.Type;
    _spawnedIndex = item.Index;
    return true;
}

void GameItemVisual::ShowOwnNickname() const {
    const auto label = _spawnedPrefab->GetComponentInChildren<Label>(Inactive::Include);
    if (!label) return Log::Warning("[GameItemVisual] Nickname theme {} has no label.", _spawnedIndex);
    const PlayerSaveData* save = FindCurrentSave();
    // The name is the player's own text, so anything in it that looks like markup is shown as
    // typed.
    label->SetRichText(false);
    label->SetAlign(TextAlign::Center);
    label->SetText(save ? save->Nickname() : "");
}

void GameItemVisual::ShowIcon(SpriteRef sprite) {
    if (_iconImage) {
        ShowSprite(_iconImage, std::move(sprite));
    } else if (sprite) {
        Log::Error("[GameItemVisual] 스프라이트를 그릴 아이콘 Image가 없습니다. 프리팹 배선을 확인하세요. ({})",
                   Object().Name());
    }
}

void GameItemVisual::DestroySpawned() {
    DestroyObject(std::exchange(_spawnedPrefab, nullptr));
}

}  // namespace qm
