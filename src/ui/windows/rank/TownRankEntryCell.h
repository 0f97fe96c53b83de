#pragma once

#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;

/// The ranking's door on the main screen: the time left until the week's scores close, or "Completed" after, and a
/// tap that opens what fits: the result, the ranking, or the intro with its way in.
class TownRankEntryCell final : public Component {
public:
    static constexpr double RefreshIntervalSeconds = 1;

    /// Once, by the main screen.
    void OnInitialize();
    void Refresh();
    Task<> HandleEntryAsync();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    Handle<Label> _remainingTimeText;
    Handle<Button> _entryButton;
    Handle<SceneObject> _inProgressObject;
    Handle<SceneObject> _completedObject;

    double _nextRefreshTime = 0;
};

}  // namespace qm
