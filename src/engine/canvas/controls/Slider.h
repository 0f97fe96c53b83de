#pragma once

#include "core/Event.h"
#include "engine/canvas/controls/Selectable.h"

namespace qm {

/// A value along a horizontal track. Its descendant "Fill" spans its parent up to the value, and "Knob" rides there.
/// Disabled, it still shows its value, which makes it a progress bar.
class Slider final : public Selectable, public IDragHandler {
public:
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const { return InverseLerp(_min, _max, _value); }
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool wholeNumbers);

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    float _min = 0;
    float _max = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    Handle<UIRect> _fill;
    Handle<UIRect> _knob;
};

}  // namespace qm
