#pragma once

#include "engine/scene/Component.h"

namespace qm {

class Label;

/// A price in peddler coins that floats over a placed object in the resale mode. It rewrites its text only when the
/// price changes and moves only when its object is somewhere else.
class PeddlerResellPriceLabel final : public Component {
public:
    void Show(Vec3 center, int price);
    void Hide();
    /// Where `Show` put it, over the centre of its object, before it made way.
    Vec3 Home() const { return _home; }
    /// What it draws, in screen pixels.
    Rect ScreenBounds() const;

private:
    void Bind(Fields& fields) override;

    Handle<Label> _priceText;
    Vec3 _worldOffset{0};
    Vec3 _home{0};
    int _shownPrice = 0;
    bool _hasShownPrice = false;
};

}  // namespace qm
