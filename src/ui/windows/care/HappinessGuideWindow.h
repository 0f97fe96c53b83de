#pragma once

#include <string>
#include <vector>

#include "town/rules/care/HappinessGuideLogic.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class TownScoreItemCell;

/// What raises a cat's happiness and what lowers it, with the amounts that the tables give; a tap on a rule says why.
/// It changes nothing.
class HappinessGuideWindow final : public UIWindow {
public:
    /// "+3~12"; the minutes of the offline decay take no sign.
    static std::string FormatValue(const HappinessGuideRule& rule);

private:
    using Cells = std::vector<Handle<TownScoreItemCell>>;

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    void BuildList(const std::vector<HappinessGuideRule>& rules, const Handle<TownScoreItemCell>& cellTemplate,
                   const Handle<SceneObject>& root, Cells& cells);

    Handle<Button> _dimCloseButton;
    Handle<Button> _closeButton;
    Handle<SceneObject> _upContentRoot;
    Handle<TownScoreItemCell> _upItemCellTemplate;
    Handle<SceneObject> _downContentRoot;
    Handle<TownScoreItemCell> _downItemCellTemplate;

    Cells _spawnedUpCells;
    Cells _spawnedDownCells;
};

}  // namespace qm
