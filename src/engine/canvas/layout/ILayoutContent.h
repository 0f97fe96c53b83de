#pragma once

namespace qm {

/// A component that knows how much room it would like, which sizes a rectangle that was given no size.
/// When its answers change it calls `UIRect::InvalidateLayout`.
class ILayoutContent {
public:
    virtual float PreferredWidth() const = 0;
    virtual float PreferredHeight(float width) const = 0;

protected:
    ~ILayoutContent() = default;
};

}  // namespace qm
