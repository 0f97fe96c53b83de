#pragma once

#include "engine/canvas/UIComponent.h"

namespace qm {

/// What a rectangle asks of layout beyond its size.
class LayoutElement final : public UIComponent {
public:
    /// Whether a rectangle keeps to its anchors although its parent has a layout.
    static bool Floats(const UIRect& rect);
    void SetFloating(bool floats);
    /// Its share of the room that a row or column has to spare.
    float Grow() const { return _grow; }
    void SetGrow(float share);
    /// Limits on the size that it asks for; 0 is no limit.
    void SetMinSize(Vec2 size);
    void SetMaxSize(Vec2 size);
    Vec2 MaxSize() const { return _maxSize; }
    float Limit(int axis, float length) const;

private:
    void Bind(Fields& fields) override;

    bool _floats = false;
    float _grow = 0;
    Vec2 _minSize{0};
    Vec2 _maxSize{0};
};

}  // namespace qm
