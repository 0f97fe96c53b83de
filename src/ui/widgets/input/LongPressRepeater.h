#pragma once

#include <algorithm>

#include "core/Event.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace qm {

/// Ticks while a finger stays down. The press itself raises nothing, so the owner's click still serves plain taps.
class LongPressRepeater final : public Component, public IPressHandler {
public:
    Event<> OnRepeatTick;

    float HoldSeconds() const { return _holdSeconds; }
    void SetHoldSeconds(float seconds) { _holdSeconds = std::max(seconds, 0.f); }
    float RepeatIntervalSeconds() const { return _repeatIntervalSeconds; }
    void SetRepeatIntervalSeconds(float seconds) { _repeatIntervalSeconds = std::max(seconds, 0.01f); }
    /// Whether the latest press has ticked, which tells the click that ends a hold from a tap.
    bool DidRepeat() const { return _didRepeat; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { _isPressed = false; }

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnDisable() override { _isPressed = false; }
    void Update() override;

    float _holdSeconds = 0.5f;
    float _repeatIntervalSeconds = 0.15f;

    bool _isPressed = false;
    bool _didRepeat = false;
    double _nextRepeatAt = 0;
};

}  // namespace qm
