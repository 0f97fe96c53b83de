#include "town/bubbles/WorldBubble.h"

#include <vector>

#include <fmt/format.h>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {
namespace {

ProcessState<std::vector<WorldBubbleBase*>> activeBubbles;
/// Whoever asks for the bubbles to be hidden, until they let go.
ProcessState<std::vector<const void*>> hideRequesters;

}  // namespace

void WorldBubbleBase::SetAllBubblesVisible(const void* requester, bool isVisible) {
    const bool wasVisible = AreAllBubblesVisible();
    std::erase(*hideRequesters, requester);
    if (!isVisible) hideRequesters->push_back(requester);
    if (AreAllBubblesVisible() == wasVisible) return;
    for (WorldBubbleBase* bubble : *activeBubbles) bubble->ApplyGlobalVisibility();
}

bool WorldBubbleBase::AreAllBubblesVisible() {
    return hideRequesters->empty();
}

void WorldBubbleBase::Bind(Fields& fields) {
    fields.Optional("_button", _button);
}

void WorldBubbleBase::OnEnable() {
    if (!_worldUi) _worldUi = Scenes::FindComponent<TownWorldUiSystem>();
    activeBubbles->push_back(this);
    AddClickListener(_button);
    ApplyGlobalVisibility();
}

void WorldBubbleBase::OnDisable() {
    std::erase(*activeBubbles, this);
    RemoveClickListener(_button);
}

void WorldBubbleBase::LateUpdate() {
    // Zoomed in on a cat, a bubble of full size would cover it and the screen's buttons.
    const float scale = _worldUi ? _worldUi->BubbleScale() : 1.f;
    if (Object().LocalScale() != Vec3(scale)) Object().SetLocalScale(scale);
}

void WorldBubbleBase::ApplyGlobalVisibility() {
    Object().GetOrAddComponent<FadesUnderHud>()->SetShown(AreAllBubblesVisible());
}

void WorldBubbleBase::AddClickListener(const Handle<Button>& button) {
    if (button) button->OnClick.Subscribe(this, &WorldBubbleBase::HandleButtonClicked);
}

void WorldBubbleBase::RemoveClickListener(const Handle<Button>& button) {
    if (button) button->OnClick.Unsubscribe(this, &WorldBubbleBase::HandleButtonClicked);
}

void WorldBubbleBase::HandleButtonClicked() {
    if (*ClickSfxKey() != '\0') PlaySfx(ClickSfxKey());
    OnClicked();
}

Handle<SceneObject> SpawnWorldBubbleObject(const TemplateRef& prefab, SceneObject& owner, Vec3 offset) {
    if (!prefab) return nullptr;
    const auto worldUi = TownWorldUiSystem::FindOrCreateInstance();
    const auto root = worldUi ? worldUi->WorldSpawnRoot() : nullptr;
    const auto bubble = prefab->Instantiate(root ? ObjectRef(root) : ObjectRef(owner));
    if (!bubble) return nullptr;
    bubble->SetName(fmt::format("{}_{}", prefab->Name(), owner.Name()));
    bubble->SetPosition(owner.Position() + offset);
    return bubble;
}

void ReportMissingBubble(const TemplateRef& prefab) {
    Log::Error("[WorldBubble] {}에 말풍선 컴포넌트가 없습니다.", prefab->Name());
}

}  // namespace qm
