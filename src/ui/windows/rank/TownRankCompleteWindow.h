#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/savedata/HeldSave.h"
#include "data/types/GameItem.h"
#include "ui/windows/rank/TownRankWindow.h"

namespace qm {

class GameItemCell;
struct TownRankSeasonSaveRecord;

/// The result of one week of the ranking: its list, the player's rank and score, their band's reward and the claim,
/// which grants it once. It shows the list it is given, and never fetches or uploads.
class TownRankCompleteWindow final : public TownRankWindow {
public:
    static bool HasPendingSeasonReward();
    /// The first entered week whose scores have closed and whose reward waits; none when there is no such week.
    static Task<Handle<TownRankCompleteWindow>> TryOpenClaimableAsync();
    static Task<Handle<TownRankCompleteWindow>> TryOpenAsync(std::string seasonId);

    void SetContext(const std::string& seasonId, std::optional<std::vector<LeaderboardEntryDto>> entries, int rank,
                    bool isClaimable, std::vector<GameItem> rewards);
    bool IsClaimable() const { return _isClaimable; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    bool RefreshOnShow() const override { return false; }

    void ShowRank(int rank);
    void BuildRewardCells();
    void DestroyRewardCells();
    void Claim();

    Handle<Label> _rankText;
    Handle<Label> _scoreText;
    Handle<SceneObject> _firstRankObject;
    Handle<SceneObject> _secondRankObject;
    Handle<SceneObject> _thirdRankObject;
    Handle<Label> _notParticipatedText;
    Handle<SceneObject> _resultGroup;
    Handle<SceneObject> _itemCellRoot;
    Handle<GameItemCell> _itemCellTemplate;
    Handle<Button> _claimButton;

    std::vector<Handle<GameItemCell>> _rewardCells;
    /// The save that the week's record belongs to: its reward goes there, or nowhere.
    HeldSave _claimSave;
    std::shared_ptr<TownRankSeasonSaveRecord> _claimSeason;
    std::vector<GameItem> _pendingRewards;
    int _pendingRank = 0;
    bool _isClaimable = false;
    bool _isClaimed = false;
};

}  // namespace qm
