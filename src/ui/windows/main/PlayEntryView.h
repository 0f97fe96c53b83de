#pragma once

#include <optional>

#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "ui/cats/CatBusUiUtil.h"

namespace qm {

class Button;
class Label;
class UICatSpine;

/// The main screen's play button: the next level, whether it is hard, what it pays and whether a cat waits in it.
class PlayEntryView final : public Component {
public:
    static constexpr int PlayNewCatTagCatId = 1000;

    void Refresh();

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void Update() override;

    void RefreshNewCatTag();
    /// Stands the cat on the button's top edge, or on a hard level's outline, which rises above it.
    void StandNewCatTag(bool isHard);
    Task<> EnterLevelAsync();

    Handle<Button> _playButton;
    Handle<Label> _playLevelText;
    Handle<Label> _playRewardText;
    Handle<SceneObject> _playHardText;
    Handle<SceneObject> _playHardOutlineObject;
    Handle<SceneObject> _playNewCatTagObject;
    Handle<UICatSpine> _playNewCatTagCatSpine;
    Handle<SceneObject> _playNewCatTagNewTextObject;
    float _playButtonRefreshIntervalSeconds = 0.5f;

    double _nextPlayButtonRefreshTime = 0;
    std::optional<CatBusCatAppearance> _appliedPlayNewCatTagAppearance;
    /// Where the template stands the cat, over a button with no outline.
    std::optional<Vec2> _playNewCatTagFoot;
};

}  // namespace qm
