#pragma once

#include <optional>

#include "core/Event.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "town/camera/ICameraPanPassthrough.h"

namespace qm {

class Button;
class TownWorldUiSystem;

/// A small panel that floats over something in the town, beneath `TownWorldUiSystem::WorldSpawnRoot`. A tap clicks it,
/// and a drag that starts on it pans the town.
class WorldBubbleBase : public Component, public ICameraPanPassthrough, public IDragHandler {
public:
    /// Bubbles show while nobody asks to hide them. Each requester counts once however often it asks, so two screens
    /// that hand over to each other may give back and take their requests in either order. It also holds for the
    /// bubbles that come later, in any scene; hidden ones keep running.
    static void SetAllBubblesVisible(const void* requester, bool isVisible);
    static bool AreAllBubblesVisible();
    /// Moves the bubbles of `worldUi` apart where one would lie over another, each to the nearest place close to where
    /// its owner put it (`SeparateBubbles`); run once a frame, after the owners have placed them.
    static void KeepApart(const TownWorldUiSystem& worldUi);

    /// Where its owner put it, before it made way for another.
    Vec3 Anchor() const { return _anchor; }

    void OnBeginDrag(PointerEvent& event) override { event.IsEligibleForClick = false; }

protected:
    /// An override of these calls this one first.
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void AddClickListener(const Handle<Button>& button);
    void RemoveClickListener(const Handle<Button>& button);
    virtual const char* ClickSfxKey() const { return "UI/sfx_ui_button_click_normal"; }
    virtual void OnClicked() = 0;
    /// Whether the others make way for it, for a bubble whose place was chosen with care.
    virtual bool KeepsItsPlace() const { return false; }

private:
    void ApplyGlobalVisibility();
    void HandleButtonClicked();

    Handle<Button> _button;
    Handle<TownWorldUiSystem> _worldUi;
    Vec3 _anchor{0};
    /// Where it was last moved to, so that an owner who places it afresh is told from its own move.
    std::optional<Vec3> _placed;
};

/// Keeps the bubbles of the town's world UI apart, on the object of its `TownWorldUiSystem`.
class WorldBubbleSpacing final : public Component {
private:
    void LateUpdate() override;
    void OnDisable() override;
    /// After the owners have placed their bubbles.
    int ExecutionOrder() const override { return 300; }

    Handle<TownWorldUiSystem> _worldUi;
};

class WorldBubble : public WorldBubbleBase {
public:
    Event<> OnCellClicked;

protected:
    void OnClicked() override { OnCellClicked.Raise(); }
};

/// A bubble whose click says what it stands for.
template <class Payload>
class WorldBubbleOf : public WorldBubbleBase {
public:
    Event<Payload> OnCellClicked;

protected:
    virtual Payload GetClickPayload() const = 0;
    void OnClicked() override { OnCellClicked.Raise(GetClickPayload()); }
};

/// A bubble from `prefab` at `owner`'s position plus `offset`, beneath the world UI's spawn root (or `owner` when the
/// town has none), named "<template>_<owner>". Null, logged, when the template holds no `Bubble`.
Handle<SceneObject> SpawnWorldBubbleObject(const TemplateRef& prefab, SceneObject& owner, Vec3 offset);
void ReportMissingBubble(const TemplateRef& prefab);

template <class Bubble>
Handle<Bubble> SpawnWorldBubble(const TemplateRef& prefab, SceneObject& owner, Vec3 offset) {
    const auto object = SpawnWorldBubbleObject(prefab, owner, offset);
    const auto bubble = object ? object->GetComponent<Bubble>() : nullptr;
    if (object && !bubble) {
        ReportMissingBubble(prefab);
        DestroyObject(*object);
    }
    return bubble;
}

}  // namespace qm
