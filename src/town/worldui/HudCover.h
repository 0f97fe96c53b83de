#pragma once

#include <span>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class Tilemap;
class WorldLabel;

/// Where the screen's buttons and counters lie over the town, in screen pixels, as the main screen last said.
namespace HudCover {

void Set(std::span<const Rect> screenRects);
void Clear();
bool Overlaps(const Rect& screenRect);

}  // namespace HudCover

/// A signpost of the town that fades while the screen's buttons or counters lie over it, so that it never seems to
/// slide under them.
class FadesUnderHud final : public Component {
private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;
    Rect ScreenBounds() const;
    void Show(float alpha);

    float _coveredAlpha = 0.15f;
    float _fadeSeconds = 0.2f;
    Handle<WorldLabel> _label;
    Handle<Tilemap> _post;
    float _alpha = 1;
};

}  // namespace qm
