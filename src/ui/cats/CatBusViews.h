#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace qm {

class Label;
class UICatSpine;

/// The bus pass wherever a screen shows it: one look while it is off, another with the time left while it runs. It
/// keeps itself current, every second in the pass's last hour and every minute otherwise.
class CatBusPackageButtonView final : public Component {
public:
    static constexpr float CoarseRefreshIntervalSec = 60;
    static constexpr float ClockRefreshIntervalSec = 1;
    static constexpr std::int64_t ClockThresholdSeconds = 3600;

    void Refresh();
    float RefreshIntervalSec() const { return _refreshIntervalSec; }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Update() override;

    Handle<SceneObject> _inactiveStateRoot;
    Handle<SceneObject> _activeStateRoot;
    Handle<Label> _remainingText;
    float _refreshElapsedSec = 0;
    float _refreshIntervalSec = CoarseRefreshIntervalSec;
};

/// A cat in the bus uniform, for the guide's pictures. It shows no cat of the player's.
class CatBusUniformCatView final : public Component {
public:
    /// Once; a view with no cat to draw tries again when next enabled.
    void Apply();
    bool IsApplied() const { return _isApplied; }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { Apply(); }

    int _catId = 1000;
    /// Empty: sitting.
    std::string _behaviorAnimation;
    Handle<UICatSpine> _catSpine;
    bool _isApplied = false;
};

}  // namespace qm
