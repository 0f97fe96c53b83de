#pragma once

#include <optional>

#include "core/Event.h"
#include "core/Math.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;
class ProfileCell;

/// The player's corner of the main screen: their picture and the town's score, or a lock until profiles open.
class MainProfileView final : public Component {
public:
    void Refresh();
    void RefreshLock();
    /// Where the town's score stands on the screen, below the picture; none while it is hidden.
    std::optional<Rect> ScoreScreenBounds() const;

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    void WatchSave();
    void HandleClicked();

    Handle<Button> _profileEditButton;
    Handle<SceneObject> _profileLockedObject;
    Handle<SceneObject> _profileUnlockedObject;
    Handle<ProfileCell> _profileCell;
    Handle<SceneObject> _townScoreObject;
    Handle<Label> _townScoreText;
    Handle<Button> _scoreInfoButton;
    Subscription _profileWatch;
};

}  // namespace qm
