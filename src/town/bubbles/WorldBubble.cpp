/*
 * Runs what the town's bubbles share: showing and hiding them together, scaling, clicks and
 * keeping them apart. Enabled bubbles list themselves in activeBubbles, which both the visibility
 * switch and KeepApart walk through. Each frame WorldBubbleSpacing calls KeepApart, which measures
 * the bubbles at their anchors, has SeparateBubbles work out the shifts, moves them and reports
 * the shown ones to HudCover.
 */
#include "town/bubbles/WorldBubble.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "town/bubbles/BubbleSeparation.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {

QM_COMPONENT(WorldBubbleSpacing);

namespace {

// Plain pointers, valid because OnEnable adds a bubble and OnDisable takes it out.
ProcessState<std::vector<WorldBubbleBase*>> activeBubbles;
/// Whoever asks for the bubbles to be hidden, until they let go.
ProcessState<std::vector<const void*>> hideRequesters;
/// Room between two bubbles moved apart, in pixels.
constexpr float ApartGap = 4;
/// How far a bubble moves aside at most, in its own larger side: near enough to be read as its owner's.
constexpr float ApartReach = 1.25f;
/// Where the bubbles are shown, kept between frames so that each frame makes nothing new.
ProcessState<std::vector<Rect>> shownBubbles;

}  // namespace

void WorldBubbleBase::SetAllBubblesVisible(const void* requester, bool isVisible) {
    const bool wasVisible = AreAllBubblesVisible();
    // Taken out first, so that a requester who hides twice counts once. If A and B both hide the
    // bubbles and A lets go, they stay hidden until B does too.
    std::erase(*hideRequesters, requester);
    if (!isVisible) hideRequesters->push_back(requester);
    if (AreAllBubblesVisible() == wasVisible) return;
    for (WorldBubbleBase* bubble : *activeBubbles) bubble->ApplyGlobalVisibility();
}

bool WorldBubbleBase::AreAllBubblesVisible() {
    return hideRequesters->empty();
}

void WorldBubbleSpacing::LateUpdate() {
    if (!_worldUi) _worldUi = GetComponent<TownWorldUiSystem>();
    if (_worldUi) WorldBubbleBase::KeepApart(*_worldUi);
}

void WorldBubbleSpacing::OnDisable() {
    // KeepApart is no longer called from here once this is off, so what it last reported is
    // withdrawn.
    if (_worldUi) HudCover::Clear(_worldUi.Get());
}

void WorldBubbleBase::KeepApart(const TownWorldUiSystem& worldUi) {
    const Handle<Camera> camera = worldUi.WorldCamera();
    if (!camera || !AreAllBubblesVisible()) return HudCover::SetBubbles({}, &worldUi);
    std::vector<WorldBubbleBase*> bubbles;
    for (WorldBubbleBase* bubble : *activeBubbles) {
        if (bubble->_worldUi.Get() != &worldUi) continue;
        const Vec3 position = bubble->Object().Position();
        // A bubble found where KeepApart left it goes back to its anchor to be measured, or the
        // shifts would add up frame by frame. Anchored at x = 3 and left at 3.5, it returns to 3;
        // found at 5, it was moved by someone else, and 5 is the new anchor.
        if (position != bubble->_placed)
            bubble->_anchor = position;
        else if (position != bubble->_anchor)
            bubble->Object().SetPosition(bubble->_anchor);
        bubbles.push_back(bubble);
    }
    // In an order of the town's own, so that a pan or a zoom does not make them change places.
    std::ranges::sort(bubbles, [](const WorldBubbleBase* a, const WorldBubbleBase* b) {
        // Higher ones come first, then those further left: (2, 5) before (0, 4). Among those that
        // may move, the earlier are placed first.
        return std::tuple(-a->_anchor.y, a->_anchor.x) < std::tuple(-b->_anchor.y, b->_anchor.x);
    });
    std::vector<BubbleFootprint> footprints;
    footprints.reserve(bubbles.size());
    for (const WorldBubbleBase* bubble : bubbles) {
        const auto fades = bubble->Object().GetComponent<FadesUnderHud>();
        const Rect bounds = fades ? fades->ScreenBounds() : Rect{};
        // One that draws nothing is nowhere.
        footprints.push_back(
            {bounds.IsEmpty() ? Rect{Vec2(-1e9f), Vec2(-1e9f)} : bounds, bubble->KeepsItsPlace() || bounds.IsEmpty()});
    }
    // The footprints, the shifts and the bubbles share their indices, so none of the three may be
    // filtered or sorted from here on.
    const std::vector<Vec2> shifts = SeparateBubbles(footprints, ApartGap, ApartReach);
    std::vector<Rect>& shown = *shownBubbles;
    shown.clear();
    for (size_t i = 0; i < bubbles.size(); ++i) {
        WorldBubbleBase& bubble = *bubbles[i];
        Vec3 placed = bubble._anchor;
        if (shifts[i] != Vec2(0)) {
            // The shift is in pixels, so it is added to the foot on the screen and turned back
            // into a world position, with the depth kept.
            const Vec2 foot = camera->WorldToScreenPoint(Vec2(placed));
            placed = Vec3(camera->ScreenToWorldPoint(foot + shifts[i]), placed.z);
            bubble.Object().SetPosition(placed);
        }
        // Stored for unmoved bubbles too, since the next frame compares against it.
        bubble._placed = placed;
        const auto fades = bubble.Object().GetComponent<FadesUnderHud>();
        if (fades && fades->IsShown() && !footprints[i].Bounds.IsEmpty())
            shown.push_back({footprints[i].Bounds.Min + shifts[i], footprints[i].Bounds.Max + shifts[i]});
    }
    HudCover::SetBubbles(shown, &worldUi);
}

void WorldBubbleBase::Bind(Fields& fields) {
    fields.Optional("_button", _button);
}

void WorldBubbleBase::OnEnable() {
    if (!_worldUi) _worldUi = Scenes::FindComponent<TownWorldUiSystem>();
    activeBubbles->push_back(this);
    AddClickListener(_button);
    // A bubble enabled while the others are hidden has to start out hidden as well.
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
    // An empty key means no sound.
    if (*ClickSfxKey() != '\0') PlaySfx(ClickSfxKey());
    OnClicked();
}

Handle<SceneObject> SpawnWorldBubbleObject(const TemplateRef& prefab, SceneObject& owner, Vec3 offset) {
    if (!prefab) return nullptr;
    const auto worldUi = TownWorldUiSystem::FindOrCreateInstance();
    // Without a world UI root the bubble hangs from its owner instead. Either way it is placed
    // from the owner's position when spawned, and nothing here makes it follow.
    const auto root = worldUi ? worldUi->WorldSpawnRoot() : nullptr;
    const auto bubble = prefab->Instantiate(root ? ObjectRef(root) : ObjectRef(owner));
    if (!bubble) return nullptr;
    bubble->SetName(fmt::format("{}_{}", prefab->Name(), owner.Name()));
    bubble->SetPosition(owner.Position() + offset);
    return bubble;
}

// The message says that the named template has no speech bubble component.
void ReportMissingBubble(const TemplateRef& prefab) {
    Log::Error("[WorldBubble] {}에 말풍선 컴포넌트가 없습니다.", prefab->Name());
}

}  // namespace qm
