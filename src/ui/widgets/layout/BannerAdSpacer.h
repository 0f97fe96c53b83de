#pragma once

#include "engine/canvas/UIComponent.h"

namespace qm {

class UIWindow;

/// Lifts the bottom edge of a stretched panel clear of the banner ad, unless its window hides the banner.
class BannerAdSpacer final : public UIComponent {
private:
    void OnEnable() override;
    void Update() override;

    Handle<UIWindow> _parentWindow;
    float _lastOffsetMinY = 0;
};

}  // namespace qm
