#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class OwnedCatCell;
class PlayerSaveData;
class ScrollView;
struct CatSaveRecord;

QM_ENUM(OwnedCatSortMode, OwnedOrder, HappinessAscending);

/// The scrolling list of the player's cats, favourites first, one selected and kept in view. A tap clears the cat's
/// "new" mark before it is told on. It changes nothing in the save but the records' defaults.
class OwnedCatListView final : public Component {
public:
    using SortMode = OwnedCatSortMode;

    /// With the tapped cat's instance id.
    Event<const std::string&> OnCellClicked;

    void Build(PlayerSaveData& playerData, SortMode sortMode, bool showNewRedDot);
    /// Destroys every cell.
    void Clear();

    void SetSelected(std::string_view catInstanceId, bool autoScroll);
    const std::string& SelectedCatInstanceId() const { return _selectedCatInstanceId; }
    const std::vector<Handle<OwnedCatCell>>& SpawnedCells() const { return _spawnedCells; }
    /// The first cell that has a cat; empty when none has.
    std::string FirstCatInstanceId() const;

    void UpdateHappiness(std::string_view catInstanceId, int happinessValue);
    /// Shows the cat's heart as the save has it, and sorts the list again.
    void RefreshFavorite(std::string_view catInstanceId);
    void RefreshEquippedSkins(const CatSaveRecord& cat);
    /// Shows the cat's name, if it is listed, as the save has it now.
    void RefreshCatName(const CatSaveRecord& cat);
    void RefreshEquippedSkins(PlayerSaveData& playerData, const std::set<std::string>& dirtyCatInstanceIds);
    /// Saves the preferences once if anything was cleared.
    void ClearAllUnreadRedDots();

    /// What the list calls a cat: its own name, or else its kind's.
    static std::string ResolveCatName(const CatSaveRecord& cat);
    /// The order of the list: favourites, then (by the mode) the least happy, then the order of adoption.
    static std::vector<std::shared_ptr<CatSaveRecord>> BuildOrderedCats(const PlayerSaveData& playerData,
                                                                        SortMode sortMode);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Redraws the cat, if it is listed, with the costumes that the save gives it now.
    void HandleEquippedSkinsChanged(const std::string& catInstanceId);
    void OnDestroy() override { Clear(); }

    Handle<OwnedCatCell> FindCell(std::string_view catInstanceId) const;
    void HandleCellClicked(const std::string& catInstanceId);
    void ScrollToSelected();
    /// Cats out of sight are neither posed nor drawn.
    void CullHiddenCells();

    Handle<OwnedCatCell> _cellPrefab;
    Handle<SceneObject> _cellRoot;
    Handle<ScrollView> _scrollRect;
    /// Where in the viewport a scroll puts the selected cell: 0 at the start, 1 at the end.
    float _scrollTargetViewportPivot = 0.5f;

    std::vector<Handle<OwnedCatCell>> _spawnedCells;
    std::string _selectedCatInstanceId;
    SortMode _sortMode = SortMode::OwnedOrder;
    /// The cells have moved, and are placed by the next layout.
    bool _isCullPending = false;
};

}  // namespace qm
