#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/types/GameItem.h"
#include "logic/account/AuthSession.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class InviteMissionCell;
class Label;
class PlayerSaveData;
struct InviteMissionData;

/// Bringing friends in: the player's uid with a link to share, and five missions whose rewards stand on a felt
/// garden, each under a shadow that lifts when its reward is claimed. Signed out, the missions wait under a dim.
class InviteWindow final : public UIWindow {
public:
    static constexpr int RefereeCellIndex = 0;
    static constexpr int MissionCellCount = 5;
    static constexpr std::string_view InviteTrackerToken = "k7m2xq4w";

    /// The attribution service's link, which opens the game on "quiltmoor://invite?ref=UID".
    static std::string BuildInviteLink(std::string_view userId);
    static bool IsRewardClaimed(const PlayerSaveData& save, int missionIndex);
    static std::string GetMissionName(int missionIndex);
    static const InviteMissionData* ResolveMissionData(int missionIndex);

    void Refresh();
    Task<> FetchServerStateAsync();
    void HandleCellActionClicked(int cellIndex);
    /// Copies the uid and offers the link to the share sheet.
    void TriggerShare();

    bool IsShareAttemptPending() const { return _isShareAttemptPending; }
    const std::vector<Handle<InviteMissionCell>>& MissionCells() const { return _missionCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void EnsureMissionCells();
    void RefreshMissionCells(const PlayerSaveData& save);
    void RefreshTileShadows();
    void ClaimRefereeReward(PlayerSaveData& save);
    void ClaimMission(PlayerSaveData& save, int missionIndex);
    void PlayClaimEffect(int cellIndex, const GameItem& reward);
    std::optional<Vec2> CellScreenPoint(int cellIndex) const;
    void HandleInviteStateChanged();
    void HandleAuthStateChanged(AuthState state);
    void HandleSignInClicked();

    Handle<Button> _closeButton;
    Handle<Label> _headerText;
    std::vector<Handle<Image>> _tileShadowImages;
    Handle<SceneObject> _uidGroup;
    Handle<Label> _uidText;
    Handle<Button> _shareButton;
    Handle<Button> _copyButton;
    Handle<SceneObject> _signInGroup;
    Handle<Label> _signInPromptText;
    Handle<Button> _signInButton;
    Handle<SceneObject> _missionCellRoot;
    Handle<InviteMissionCell> _missionCellTemplate;
    Handle<SceneObject> _missionDimGroup;
    Handle<Label> _missionDimText;

    std::vector<Handle<InviteMissionCell>> _missionCells;
    std::set<int> _pendingShadowReveals;
    bool _isShareAttemptPending = false;
    bool _isFetchingServerState = false;
};

}  // namespace qm
