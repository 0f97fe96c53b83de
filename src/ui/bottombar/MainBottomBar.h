#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace qm {

class MainBottomBarButton;

/// The main screen's row of features. It looks at each button twice a second, so they follow level-ups and unlocks with
/// no events. Its template is "Kit/BottomBar".
class MainBottomBar final : public Component {
public:
    static constexpr float RefreshIntervalSeconds = 0.5f;

    void RefreshAll();

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Comes and goes with the buttons.
    Handle<SceneObject> _background;
    std::vector<Handle<MainBottomBarButton>> _buttons;
    double _nextRefreshTime = 0;
};

}  // namespace qm
