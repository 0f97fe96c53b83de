#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "town/rules/bus/CatBusTypes.h"

namespace qm {

class Button;
class Image;
class Label;
class RedDotContainer;
class TweenAnimation;

/// One bus of the cat bus window: whether it waits for passengers, is on its way or is back, by icon, label and colour.
class CatBusTripIconCell final : public Component {
public:
    static constexpr float DepartPunchScaleAmount = 0.5f;
    static constexpr float DepartPunchDurationSeconds = 0.5f;
    static constexpr int DepartPunchVibrato = 1;
    static constexpr float DepartPunchElasticity = 0.5f;

    /// With the slot index.
    Event<int> OnClicked;

    void Bind(int slotIndex, CatBusSlotState state);
    /// The bus has just left.
    void PlayDepartPunch();
    void SetInteractable(bool interactable);

    int SlotIndex() const { return _slotIndex; }
    CatBusSlotState BoundState() const { return _boundState; }

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;
    void HandleClicked();

    Handle<SceneObject> _idleIconRoot;
    Handle<SceneObject> _runningIconRoot;
    Handle<SceneObject> _arrivedIconRoot;
    Handle<Label> _statusText;
    Handle<Image> _statusBackgroundImage;
    Color _idleStatusColor = Color::FromHex(0x44C645);
    Color _runningStatusColor = Colors::Black;
    Color _arrivedStatusColor = Color::FromHex(0x5064E7);
    Handle<TweenAnimation> _shakeAnimation;
    Handle<RedDotContainer> _redDotContainer;
    Handle<Button> _button;

    int _slotIndex = -1;
    CatBusSlotState _boundState = CatBusSlotState::Idle;
    bool _isListenerRegistered = false;
    Tween _departPunchTween;
};

}  // namespace qm
