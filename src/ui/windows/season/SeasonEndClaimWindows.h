#pragma once

#include <vector>

#include "engine/templates/Template.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class GameItemCell;
class Label;
class UIRect;

/// After a season with the premium track active: the gems that its bonus bank saved, with those of any season before
/// it that is still to pay.
class ClaimBonusBankWindow final : public UIWindow {
public:
    static bool ShouldShowClaimWindow();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;
    void OnTapToClaim();

    Handle<Label> _titleText;
    Handle<Label> _amountText;
    Handle<Button> _tapToClaimButton;
    bool _isClaimed = false;
};

/// After a season or an event: what was earned and never claimed, merged by item and granted with one tap.
class ClaimMissedRewardWindow final : public UIWindow {
public:
    static bool ShouldShowClaimWindow();

    const std::vector<Handle<GameItemCell>>& SpawnedCells() const { return _spawnedCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override { DestroyCells(); }
    void OnDestroy() override;
    void BuildCells();
    /// Every row shows, up to `_mostRewardsHeight`, where the part row that it cuts says that the rest scroll.
    void FitRewardsToRows();
    void DestroyCells();
    void OnTapToClaim();

    Handle<SceneObject> _itemCellRoot;
    Handle<UIRect> _rewards;
    float _mostRewardsHeight = 706;
    TemplateRef _itemCellPrefab;
    Handle<Button> _tapToClaimButton;
    std::vector<Handle<GameItemCell>> _spawnedCells;
    bool _isClaimed = false;
};

}  // namespace qm
