/*
 * Draws the invitation screen from the current save and the signed-in uid, and redraws it when
 * invite or sign-in state changes while it is visible. Showing it subscribes to both events,
 * builds the mission cells if there are none, draws what is known locally, then fetches the
 * server's invite state into InviteLogic. A click on a cell shares, claims or opens the referral
 * window, depending on that cell's state. Two things outlast the call that starts them: a share
 * attempt, kept as a flag until the application pauses or resumes, and a reward in flight, kept as
 * a cell index whose shadow must stay.
 */
#include "ui/windows/invite/InviteWindow.h"

#include <fmt/format.h>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/auth/AuthManager.h"
#include "backend/services/BackendProviders.h"
#include "backend/services/IInviteBackend.h"
#include "core/Encoding.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/InviteMissionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/social/InviteLogic.h"
#include "logic/text/LocalizeExtensions.h"
#include "platform/Ports.h"
#include "platform/Shell.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/prompts/NativeShareGateway.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/SocialWindows.h"
#include "ui/windows/invite/InviteMissionCell.h"
#include "ui/windows/invite/InviteSettings.h"

namespace qm {

QM_COMPONENT(InviteWindow);

// The uid is encoded twice, once as a value inside the deep link and again when the whole deep
// link becomes a value of the outer link. A uid "a&b" becomes "a%26b" and then "a%2526b", so each
// reader undoes one layer. With a single pass, the inner "?" and "=" would mix with the outer
// query.
std::string InviteWindow::BuildInviteLink(std::string_view userId) {
    const std::string deeplink = fmt::format("quiltmoor://invite?ref={}", PercentEncode(userId));
    return fmt::format("https://{}/?adj_t={}&adj_deep_link={}", InviteSettings::Read().InviteLinkDomain,
                       InviteTrackerToken, PercentEncode(deeplink));
}

// Cell 0 has its own flag in the save; InviteLogic answers for the other missions.
bool InviteWindow::IsRewardClaimed(const PlayerSaveData& save, int missionIndex) {
    if (missionIndex == RefereeCellIndex) return save.Invite().HasClaimedRefereeReward;
    return GameLogic::Invite().IsMissionClaimed(save, missionIndex);
}

// Covers missions 1 to 4. Index 0 gives an empty string like any unknown index, since
// RefreshMissionCells names the referral cell itself.
std::string InviteWindow::GetMissionName(int missionIndex) {
    switch (missionIndex) {
        case 1: return Localize("UI/Invite/MissionShare");
        case 2: return Localize("UI/Invite/MissionInvite1");
        case 3: return Localize("UI/Invite/MissionInvite2");
        case 4: return Localize("UI/Invite/MissionInvite3");
        default: return {};
    }
}

const InviteMissionData* InviteWindow::ResolveMissionData(int missionIndex) {
    return InviteLogic::ResolveMissionData(missionIndex);
}

// Every field is optional, so a layout may lack any of them; that is why handles are tested before
// use throughout.
void InviteWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_headerText", _headerText);
    fields.Optional("_tileShadowImages", _tileShadowImages);
    fields.Optional("_uidGroup", _uidGroup);
    fields.Optional("_uidText", _uidText);
    fields.Optional("_shareButton", _shareButton);
    fields.Optional("_copyButton", _copyButton);
    fields.Optional("_signInGroup", _signInGroup);
    fields.Optional("_signInPromptText", _signInPromptText);
    fields.Optional("_signInButton", _signInButton);
    fields.Optional("_missionCellRoot", _missionCellRoot);
    fields.Optional("_missionCellTemplate", _missionCellTemplate);
    fields.Optional("_missionDimGroup", _missionDimGroup);
    fields.Optional("_missionDimText", _missionDimText);
}

void InviteWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_shareButton) _shareButton->OnClick.Subscribe(this, &InviteWindow::TriggerShare);
    if (_copyButton) _copyButton->OnClick.Subscribe(this, &InviteWindow::TriggerShare);
    if (_signInButton) _signInButton->OnClick.Subscribe(this, &InviteWindow::HandleSignInClicked);
    // The template is only a pattern for EnsureMissionCells to copy, so it is hidden itself.
    if (_missionCellTemplate) _missionCellTemplate->Object().SetActive(false);
}

void InviteWindow::OnDestroy() {
    for (const Handle<Button>& button : {_closeButton, _shareButton, _copyButton, _signInButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
}

void InviteWindow::OnShow() {
    _isShareAttemptPending = false;
    // An index left from an earlier showing would keep a shadow over a tile already claimed.
    _pendingShadowReveals.clear();
    InviteLogic& invite = GameLogic::Invite();
    // Unsubscribing first keeps one subscription even if the window is shown twice with no hide
    // between.
    invite.OnInviteStateChanged.Unsubscribe(this);
    invite.OnInviteStateChanged.Subscribe(this, &InviteWindow::HandleInviteStateChanged);
    if (AuthManager::HasInstance()) {
        AuthManager::Instance()->OnStateChanged.Unsubscribe(this);
        AuthManager::Instance()->OnStateChanged.Subscribe(this, &InviteWindow::HandleAuthStateChanged);
    }
    // Cells must exist before Refresh can fill them. The fetch comes last and isn't awaited, so
    // the window draws local state without waiting for the network.
    EnsureMissionCells();
    Refresh();
    FetchServerStateAsync().Forget();
}

// The state events are dropped here and taken up again by OnShow, while button clicks stay
// subscribed until OnDestroy.
void InviteWindow::OnHide() {
    GameLogic::Invite().OnInviteStateChanged.Unsubscribe(this);
    if (AuthManager::HasInstance()) AuthManager::Instance()->OnStateChanged.Unsubscribe(this);
    _isShareAttemptPending = false;
}

// Coming back clears the flag, so a later pause that has nothing to do with sharing isn't counted.
// Only TriggerShare sets it, after the share sheet was offered.
void InviteWindow::OnApplicationPause(bool paused) {
    if (!paused) {
        _isShareAttemptPending = false;
        return;
    }
    // The share sheet took the player out of the game: that counts as sharing.
    if (_isShareAttemptPending) {
        if (PlayerSaveData* save = FindCurrentSave()) GameLogic::Invite().MarkShared(*save);
    }
}

void InviteWindow::EnsureMissionCells() {
    // Cells are built once and reused by later showings; an absent template or root leaves the
    // list empty.
    if (!_missionCells.empty() || !_missionCellTemplate || !_missionCellRoot) return;
    for (int i = 0; i < MissionCellCount; ++i) {
        const auto cell = UITemplateInstantiator::Instantiate(_missionCellTemplate, _missionCellRoot);
        if (!cell) continue;
        cell->Object().SetName(fmt::format("Mission{}", i));
        cell->OnInitialize();
        // The index is captured by value, so each cell reports its own number after the loop has
        // moved on.
        cell->OnActionClicked.Subscribe(this, [this, i] { HandleCellActionClicked(i); });
        _missionCells.push_back(cell);
    }
}

// An empty uid means signed out: the uid group gives way to the sign-in group and the dim covers
// the missions. Without a save the cells and shadows keep what they last showed.
void InviteWindow::Refresh() {
    const std::string uid = SocialWindows::SignedInUid();
    const bool isSignedIn = !uid.empty();
    if (_headerText) _headerText->SetText(Localize("UI/Invite/ShowcaseHeader"));
    SetActive(_uidGroup, isSignedIn);
    if (isSignedIn && _uidText) _uidText->SetText(uid);
    SetActive(_signInGroup, !isSignedIn);
    if (_signInPromptText) _signInPromptText->SetText(Localize("UI/Invite/SignInPrompt"));
    SetActive(_missionDimGroup, !isSignedIn);
    if (_missionDimText) _missionDimText->SetText(Localize("UI/Invite/MissionDimPrompt"));
    if (const PlayerSaveData* save = FindCurrentSave()) RefreshMissionCells(*save);
    RefreshTileShadows();
}

void InviteWindow::RefreshMissionCells(const PlayerSaveData& save) {
    const InviteLogic& invite = GameLogic::Invite();
    const std::string claimLabel = Localize("UI/Invite/ActionClaim");
    for (int k = 0; k < std::ssize(_missionCells); ++k) {
        const Handle<InviteMissionCell>& cell = _missionCells[k];
        if (!cell) continue;
        if (k == RefereeCellIndex) {
            cell->SetInfo(Localize("UI/Invite/MissionEnterReferral"), invite.TryGetRefereeReward());
            // Claimed is tested first, so a reward already taken can't show as claimable again.
            const InviteMissionState state = save.Invite().HasClaimedRefereeReward   ? InviteMissionState::Claimed
                                             : invite.IsRefereeRewardClaimable(save) ? InviteMissionState::Claimable
                                                                                     : InviteMissionState::Locked;
            cell->SetState(state, Localize("UI/Invite/ActionEnter"), claimLabel);
            continue;
        }
        const InviteMissionData* row = ResolveMissionData(k);
        // A mission without a data row is still drawn, just with no reward.
        cell->SetInfo(GetMissionName(k), row ? std::optional(row->CreateRewardItem()) : std::nullopt);
        // Mission 1 is the sharing mission and gets the share label; 2 to 4 get the invite label.
        cell->SetState(invite.GetMissionState(save, k),
                       Localize(k == 1 ? "UI/Invite/ActionShare" : "UI/Invite/ActionInvite"), claimLabel);
    }
}

void InviteWindow::RefreshTileShadows() {
    const PlayerSaveData* save = FindCurrentSave();
    if (_tileShadowImages.empty() || !save) return;
    for (int k = 0; k < std::ssize(_tileShadowImages); ++k) {
        // Tile k belongs to mission k. If mission 2 has just been claimed, the save already says
        // so, but its index is still pending, so the shadow stays until the effect's callback
        // erases it.
        SetActive(_tileShadowImages[k], !IsRewardClaimed(*save, k) || _pendingShadowReveals.contains(k));
    }
}

// Does nothing while another fetch runs, when signed out or when offline. A failed initialisation
// or an empty answer leaves InviteLogic as it was.
Task<> InviteWindow::FetchServerStateAsync() {
    const std::string uid = SocialWindows::SignedInUid();
    if (_isFetchingServerState || uid.empty() || !SocialWindows::IsReachable()) co_return;
    _isFetchingServerState = true;
    // Runs on every exit below, failures included; otherwise one failed fetch would block all
    // later ones. The life token is held by the guard itself, so it can tell that the window died
    // during an await before touching the member.
    const ScopeGuard done([this, life = Life()] {
        if (*life) _isFetchingServerState = false;
    });
    IInviteBackend& backend = InviteBackendProvider::Instance();
    if (!co_await backend.InitializeAsync()) co_return;
    const auto state = co_await backend.ReadInviteStateAsync(uid);
    if (state && IsAlive()) GameLogic::Invite().SetServerState({state->ReferrerUid, state->ReceivedCount});
}

void InviteWindow::HandleCellActionClicked(int cellIndex) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    InviteLogic& invite = GameLogic::Invite();
    if (cellIndex == RefereeCellIndex) {
        if (invite.IsRefereeRewardClaimable(*save)) return ClaimRefereeReward(*save);
        // Not claimable and not yet claimed means no inviter has been credited, so the player is
        // sent to enter one.
        if (!save->Invite().HasClaimedRefereeReward && UIManager::HasInstance()) {
            UIManager::Instance()->Push(WindowIds::InviteReferral, true, false).Forget();
        }
        return;
    }
    switch (invite.GetMissionState(*save, cellIndex)) {
        // A locked mission has nothing to claim, so its button starts a share instead.
        case InviteMissionState::Locked: return TriggerShare();
        case InviteMissionState::Claimable: return ClaimMission(*save, cellIndex);
        case InviteMissionState::Claimed: return;
    }
}

void InviteWindow::ClaimRefereeReward(PlayerSaveData& save) {
    if (const auto reward = GameLogic::Invite().TryClaimRefereeReward(save)) {
        // The effect comes before Refresh because it marks the shadow as pending; the other way
        // round, Refresh would lift the shadow before the reward reached it. ClaimMission keeps
        // the same order.
        PlayClaimEffect(RefereeCellIndex, *reward);
        Refresh();
    }
}

void InviteWindow::ClaimMission(PlayerSaveData& save, int missionIndex) {
    if (const auto reward = GameLogic::Invite().TryClaimMission(save, missionIndex)) {
        PlayClaimEffect(missionIndex, *reward);
        Refresh();
    }
}

// Empty when the cell wasn't built or has no rect. Only the upper bound is tested, so the index
// must not be negative.
std::optional<Vec2> InviteWindow::CellScreenPoint(int cellIndex) const {
    if (cellIndex >= std::ssize(_missionCells) || !_missionCells[cellIndex]) return std::nullopt;
    const auto rect = _missionCells[cellIndex]->GetComponent<UIRect>();
    return rect ? std::optional(rect->ScreenBounds().Center()) : std::nullopt;
}

void InviteWindow::PlayClaimEffect(int cellIndex, const GameItem& reward) {
    if (!CollectEffectManager::HasInstance()) return;
    CollectEffectManager& effects = *CollectEffectManager::Instance();
    const std::optional<Vec2> start = CellScreenPoint(cellIndex);
    // To its counter where one is in sight; otherwise it rises and fades.
    effects.PlayCollectEffect(reward, start.value_or(Screen::Center()));

    // The second effect needs both ends, the cell and its shadow tile. Without either, no index is
    // marked pending and the next Refresh lifts the shadow at once.
    if (!start || cellIndex >= std::ssize(_tileShadowImages) || !_tileShadowImages[cellIndex]) return;
    const auto shadowRect = _tileShadowImages[cellIndex]->GetComponent<UIRect>();
    if (!shadowRect) return;
    // Marked before the effect starts, so the callback finds the index however soon it runs.
    _pendingShadowReveals.insert(cellIndex);
    effects.PlaySingleCollectEffect(reward, *start, shadowRect->ScreenBounds().Center(), true,
                                    [window = Handle(this), cellIndex] {
                                        if (!window) return;
                                        window->_pendingShadowReveals.erase(cellIndex);
                                        window->RefreshTileShadows();
                                    });
}

// Copying and the toast come first, so the player has the uid on the clipboard even where no share
// sheet can open.
void InviteWindow::TriggerShare() {
    const std::string uid = SocialWindows::SignedInUid();
    if (uid.empty()) return;
    Ports::Get<IShell>().SetClipboard(uid);
    SocialWindows::ShowToast(Localize("UI/Invite/CopiedToClipboard"));
    // The uid goes in first and the link second, so the uid replacement never runs over the link's
    // own text.
    const std::string text = ReplaceLocalize(ReplaceLocalize(Localize("UI/Invite/ShareTemplate"), "UID", uid),
                                             "INVITE_LINK", BuildInviteLink(uid));
    if (!NativeShareGateway::TryShare(text)) return;
    // Reached only once the share was accepted; a refused one must not let the next pause mark the
    // mission as shared.
    _isShareAttemptPending = true;
    Analytics::Track(AnalyticsEvents::UserreferralShareappinstallurl());
}

void InviteWindow::HandleInviteStateChanged() {
    if (IsVisible()) Refresh();
}

// The uid may have changed, so the server state is fetched again; after a sign-out the fetch ends
// at its empty uid check.
void InviteWindow::HandleAuthStateChanged(AuthState) {
    if (!IsVisible()) return;
    Refresh();
    FetchServerStateAsync().Forget();
}

void InviteWindow::HandleSignInClicked() {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::Login, true, false).Forget();
}

}  // namespace qm
