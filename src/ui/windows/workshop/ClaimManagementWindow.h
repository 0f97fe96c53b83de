#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class ScrollView;
struct Sprite;
struct TownTilePlacementSaveRecord;

/// One finished upgrade: the object's icon, its name and its new level.
class ClaimManagementCell final : public Component {
public:
    void Setup(std::shared_ptr<const Sprite> icon, std::string buildingName, std::string levelText);

private:
    void Bind(Fields& fields) override;

    Handle<Image> _iconImage;
    Handle<Label> _nameText;
    Handle<Label> _levelText;
};

/// What the moles finished since the player last looked. The upgrades are already applied: seeing the window uses the
/// claims up, however it closes.
class ClaimManagementWindow final : public UIWindow {
public:
    /// From this many the cells scroll sideways; fewer stand centred.
    static constexpr int ScrollViewCellCountThreshold = 3;

    static bool ShouldShowClaimWindow();

    const std::vector<Handle<ClaimManagementCell>>& SpawnedCells() const { return _spawnedCells; }
    const std::vector<std::string>& ShownInstanceIds() const { return _shownInstanceIds; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    void RefreshCells();
    void ConsumeShownClaims();
    void DestroyCells();

    Handle<SceneObject> _contentRoot;
    Handle<SceneObject> _fixedAnchorRoot;
    Handle<ClaimManagementCell> _cellPrefab;
    Handle<ScrollView> _scrollRect;
    Handle<Button> _confirmButton;

    std::vector<Handle<ClaimManagementCell>> _spawnedCells;
    std::vector<std::string> _shownInstanceIds;
    std::vector<std::shared_ptr<TownTilePlacementSaveRecord>> _validPlacementBuffer;
};

}  // namespace qm
