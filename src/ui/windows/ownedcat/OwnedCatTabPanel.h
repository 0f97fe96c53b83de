#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class TutorialArrowIndicator;

/// One tab of the owned-cat screen: a button that names the window it opens, with a padlock while that window's
/// feature is closed.
class OwnedCatTabCell final : public Component {
public:
    /// With the tab's window id.
    Event<const std::string&> OnClicked;

    const std::string& WindowId() const { return _windowId; }
    void SetLocked(bool locked);
    void SetSelected(bool selected);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    std::string _windowId;
    Handle<SceneObject> _lockedObject;
    Handle<SceneObject> _selectedObject;
    Handle<SceneObject> _unselectedObject;
};

/// The tabs over the owned-cat screen. A switch replaces the top window, and the selected cat goes along through
/// `OwnedCatSelectionContext`.
class OwnedCatTabPanel final : public Component {
public:
    static constexpr int EquipCostumeTutorialIndex = 11;

    /// Whether a switch runs, in any panel: a second tap meanwhile would pop the window below the screen.
    static bool IsSwitching();

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnTabClicked(const std::string& windowId);
    Task<> SwitchToAsync(std::string windowId);

    std::vector<Handle<OwnedCatTabCell>> _tabCells;
    Handle<TutorialArrowIndicator> _catSkinTabTutorialArrowIndicator;
};

}  // namespace qm
