/*
 * Works out where a granted item's icon flies to and which sprite it shows, and lends out the
 * graphics that fly. Both lookups start with an override for the item's kind and fall back step by
 * step to what the scene or the item itself provides. Take and Release move graphics between an
 * idle queue and active use, and EnsureEffectRoot has to have succeeded before Take can create a
 * new one. Released graphics that are kept stay under the effect root but inactive, which is how
 * IsPlaying tells a flight from a spare.
 */
#include "ui/collect/CollectEffectManager.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "logic/items/GameItemLogic.h"
#include "ui/collect/CollectEffectTarget.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(CollectEffectManager);

namespace {

constexpr std::string_view EffectRootTemplate = "UI/Collect/CollectEffectRoot";
constexpr std::string_view DefaultIconTemplate = "UI/Collect/CollectEffectItem";

}  // namespace

bool CollectEffectManager::IsFloatUpType(GameItemType type) {
    return type == GameItemType::Cat || type == GameItemType::TileObject;
}

bool CollectEffectManager::IsDurationAmountType(GameItemType type) {
    return IsDurationAmountItem(type) || type == GameItemType::CatBusPass;
}

void CollectEffectManager::RegisterTarget(Handle<CollectEffectTarget> target) {
    // An empty handle or a repeated registration is ignored. The list keeps registration order,
    // which settles ties in FindRegisteredTarget.
    if (target && std::ranges::count(_registeredTargets, target) == 0) _registeredTargets.push_back(std::move(target));
}

void CollectEffectManager::UnregisterTarget(const Handle<CollectEffectTarget>& target) {
    std::erase(_registeredTargets, target);
}

bool CollectEffectManager::HasCollectTarget(GameItemType type, int index) const {
    return FindTargetPosition(type, index).has_value();
}

bool CollectEffectManager::IsPlaying() const {
    return _effectRoot && std::ranges::any_of(_effectRoot->Object().Children(),
                                              [](const auto& effect) { return effect->IsActiveSelf(); });
}

void CollectEffectManager::ResetForRestart() {
    _spriteOverrides.clear();
    _targetOverrides.clear();
    _registeredTargets.clear();
    // The pools are emptied first because idle graphics are children of the effect root too and
    // are destroyed with the rest below.
    _pool.Idle.clear();
    _textPool.Idle.clear();
    if (!_effectRoot) return;
    for (const auto& effect : _effectRoot->Object().Children()) effect->DestroyNow();
}

void CollectEffectManager::RewardVisual::Bind(Fields& fields) {
    fields.Value("type", Type);
    fields.Value("sprite", Sprite);
    fields.Optional("target", Target);
}

void CollectEffectManager::Bind(Fields& fields) {
    MonoSingleton::Bind(fields);
    _tuning.Bind(fields);
    fields.Optional("_effectRoot", _effectRoot);
    fields.Value("_iconPrefab", _pool.Prefab);
    fields.Value("_poolCapacity", _pool.Capacity);
    fields.Value("_floatUpTextPrefab", _textPool.Prefab);
    fields.Value("_floatUpTextPoolCapacity", _textPool.Capacity);
    fields.Value("_defaultSprite", _defaultSprite);
    fields.Records("rewardVisual", _rewardVisuals);
}

void CollectEffectManager::OnAwake() {
    // Runs only when the scene named no icon prefab. The text prefab has no such fallback here.
    if (!_pool.Prefab) _pool.Prefab = Template::Load(DefaultIconTemplate);
}

bool CollectEffectManager::EnsureEffectRoot() {
    // The root is made once and reused. Without a canvas nothing is stored, so a later call tries
    // again.
    if (_effectRoot) return true;
    Handle<Canvas> canvas = UIManager::HasInstance() ? UIManager::Instance()->RootCanvas() : nullptr;
    if (!canvas) canvas = Object().GetComponentInParent<Canvas>();
    if (!canvas) {
        Log::Warning("[CollectEffectManager] Canvas not found for effect root.");
        return false;
    }
    _effectRoot = Template::Load(EffectRootTemplate)->Instantiate(canvas)->GetComponent<UIRect>();
    return true;
}

Handle<CollectEffectTarget> CollectEffectManager::FindRegisteredTarget(GameItemType type, int index) const {
    Handle<CollectEffectTarget> best;
    for (const auto& target : _registeredTargets) {
        // A target counts only while it is enabled, takes this item and stands in a visible
        // window, so an icon never heads for a hidden registered counter.
        if (!target || !target->IsActiveAndEnabled() || !target->Accepts(type, index)) continue;
        const auto window = target->Window();
        if (!target->TargetTransform() || !window || !window->IsVisible()) continue;
        // The window with the highest sort order wins. The comparison is strict, so with orders
        // 10, 30 and 30 the second target is chosen and the third does not replace it.
        if (!best || window->SortOrder() > best->Window()->SortOrder()) best = target;
    }
    return best;
}

std::optional<Vec2> CollectEffectManager::FindTargetPosition(GameItemType type, int index) const {
    // An override whose rectangle is gone is passed over, and the search goes on as if none had
    // been given. Unlike a registered target, an override is not tested for visibility.
    if (const auto given = _targetOverrides.find(type); given != _targetOverrides.end() && given->second) {
        return given->second->ScreenBounds().Center();
    }
    if (const auto target = FindRegisteredTarget(type, index)) return target->GetTargetScreenPosition();
    for (const RewardVisual& visual : _rewardVisuals) {
        if (visual.Type == type && visual.Target) return visual.Target->ScreenBounds().Center();
    }
    return std::nullopt;
}

SpriteRef CollectEffectManager::ResolveSprite(const GameItem& reward) const {
    if (const auto given = _spriteOverrides.find(reward.Type); given != _spriteOverrides.end() && given->second) {
        return given->second;
    }
    for (const RewardVisual& visual : _rewardVisuals) {
        if (visual.Type == reward.Type && visual.Sprite) return visual.Sprite;
    }
    // The item's index matters only at this step: an override or a scene record covers every index
    // of its kind.
    const SpriteRef icon = GameItemLogic::GetSprite(reward.Type, reward.Index);
    return icon ? icon : _defaultSprite;
}

Handle<Graphic> CollectEffectManager::Take(Pool& pool, Vec2 position) {
    // Idle graphics may have been destroyed while they waited, so dead handles are dropped before
    // the queue is judged empty.
    std::erase_if(pool.Idle, [](const auto& idle) { return !idle; });
    if (pool.Idle.empty()) pool.Idle.push_back(pool.Prefab->Instantiate(_effectRoot)->GetComponent<Graphic>());
    const Handle<Graphic> graphic = pool.Idle.front();
    pool.Idle.pop_front();

    graphic->SetRaycastTarget(false);
    graphic->SetAlpha(1);
    graphic->Rect().SetAnchoredPosition(position);
    // The graphic starts at scale zero and stays unseen until something scales it up. Alpha is set
    // back to 1 above because a reused graphic may have faded out on its last run.
    graphic->Object().SetLocalScale(0);
    graphic->Object().SetActive(true);
    return graphic;
}

Handle<Graphic> CollectEffectManager::TakeIcon(SpriteRef sprite, Vec2 position) {
    const Handle<Graphic> icon = Take(_pool, position);
    icon.As<Image>()->SetSprite(std::move(sprite));
    return icon;
}

void CollectEffectManager::Release(Pool& pool, const Handle<Graphic>& graphic) {
    // Tweens have to end before the graphic is pooled, or an old one would go on moving it after
    // its next Take.
    Tween::KillAll(graphic->Object());
    graphic->Object().SetActive(false);
    // Capacity limits the idle graphics, not those in flight. With a capacity of 64, a release
    // that finds 63 idle keeps the graphic, and one that finds 64 destroys it.
    if (std::ssize(pool.Idle) < pool.Capacity) {
        pool.Idle.push_back(graphic);
    } else {
        graphic->Object().Destroy();
    }
}

}  // namespace qm
