#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/PublicRecords.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class ScrollView;
class TownRankCell;

/// The week's town ranking: the best towns of the season, the player's own row pinned below them, and the time left
/// until the scores close. Rows are made in batches as the list nears its end, and rows far from the view switch their
/// content off, so a hundred rows scroll as cheaply as twenty.
class TownRankWindow : public UIWindow {
public:
    static constexpr int InitialWindow = 21;
    static constexpr int EdgeSpawnBatch = 10;
    static constexpr float EdgeThreshold = 0.06f;
    static constexpr int ActiveBufferRows = 3;

    struct RowModel {
        int Rank = 0;
        LeaderboardEntryDto Entry;
        bool IsMine = false;
    };

    /// Swaps the player's town for the host's, read-only, with the host over it; the visit window brings them back.
    static Task<> VisitAsync(LeaderboardEntryDto entry);
    /// The same with the host's snapshot in hand. A failure on the way takes the player back to their own town; one
    /// asked for while another visit or the way home is under way starts nothing and says so.
    static Task<> VisitTownAsync(LeaderboardEntryDto host, VisitDataDto visitData);
    /// The game starts over: a visit or way home under way stops at its next step, and the new boot's town is the
    /// player's own, with its bubbles.
    static void ResetVisitsForRestart();

    Task<> RefreshAsync();
    /// Shows a list handed in, without fetching; `myRankOutsideTop` ranks the player when the list does not hold them.
    Task<> RenderInjectedAsync(std::optional<std::vector<LeaderboardEntryDto>> entries, int myRankOutsideTop,
                               std::string seasonId);
    Task<> ShowIntroGuideAsync();

    void SetStatus(std::string_view message);
    void SetLoadingActive(bool active);
    void SetCloseButtonActive(bool active);
    void ClearCells();

    const std::vector<RowModel>& Rows() const { return _rows; }
    int SpawnedCount() const { return static_cast<int>(_spawnedCells.size()); }
    const std::vector<Handle<TownRankCell>>& SpawnedCells() const { return _spawnedCells; }
    Handle<TownRankCell> MyEntryCell() const { return _myEntryCell; }
    Handle<ScrollView> Scroll() const { return _scrollRect; }

protected:
    /// Empty when nobody is signed in.
    static std::string SignedInUid();

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void Update() override;

    /// Whether showing the window fetches the list and uploads the player's score.
    virtual bool RefreshOnShow() const { return true; }

private:
    void BuildRows(const std::optional<std::vector<LeaderboardEntryDto>>& entries, const std::string& myUid);
    void SetupMyEntryCell(int myRankOutsideTop, const std::string& seasonId);
    void ShowFailure(std::string_view term);
    void SpawnInitialWindow();
    void SpawnRow(int rowIndex);
    void AppendBatch();
    void OnScrollChanged();
    void RefreshActiveWindow(bool force);
    bool MeasureRowStep();
    Task<> ScrollToTopAsync();
    void RefreshRemainingTime();

    Handle<SceneObject> _cellRoot;
    Handle<TownRankCell> _rowCellTemplate;
    Handle<TownRankCell> _myEntryCell;
    Handle<Label> _remainingTimeText;
    Handle<Label> _statusText;
    Handle<SceneObject> _loadingIndicator;
    Handle<Button> _closeButton;
    Handle<Button> _guideButton;
    Handle<ScrollView> _scrollRect;

    std::vector<RowModel> _rows;
    std::vector<Handle<TownRankCell>> _spawnedCells;
    int _myRowIndex = -1;
    int _spawnedStart = 0;
    int _spawnedEnd = 0;
    bool _isSpawningBatch = false;
    bool _isRefreshing = false;
    double _nextTimeRefreshTime = 0;
    float _rowStep = 0;
    float _contentTopPadding = 0;
    int _activeFirstRow = -1;
    int _activeLastRow = -1;
};

}  // namespace qm
