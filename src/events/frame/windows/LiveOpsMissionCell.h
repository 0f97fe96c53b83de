#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class Slider;

/// What every event's mission row is: a title, its progress towards the target, and one tap over the whole row that
/// claims the mission while it is due and otherwise leads to where it is played. The window works out both states;
/// each event's row adds what else it shows.
class LiveOpsMissionCell : public Component {
public:
    using Callback = std::function<void(int missionIndex)>;

    int MissionIndex() const { return _missionIndex; }
    void HandleCellClicked();

protected:
    struct Row {
        int MissionIndex = 0;
        std::string Title;
        int CurrentAmount = 0;
        int TargetAmount = 0;
        bool IsClaimable = false;
        /// Only while the mission is not claimable.
        bool IsShortcut = false;
    };

    void BindRow(const Row& row, Callback onClaim, Callback onShortcut);
    bool IsClaimableRow() const { return _isClaimableNow; }
    bool IsShortcutRow() const { return _isShortcutInteractable; }

    /// An override calls this first.
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnDestroy() override;

    Handle<Image> _missionIcon;

private:
    Handle<Label> _titleText;
    Handle<Label> _progressText;
    Handle<Slider> _progressBar;
    Handle<Button> _cellButton;
    Handle<SceneObject> _claimableObject;

    int _missionIndex = 0;
    bool _isClaimableNow = false;
    bool _isShortcutInteractable = false;
    Callback _onClaimClicked;
    Callback _onShortcutClicked;
};

}  // namespace qm
