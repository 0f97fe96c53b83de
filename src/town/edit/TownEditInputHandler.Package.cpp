/*
 * Carries a whole theme through edit mode as one package, from its pending reward to the installed
 * objects. TryBeginPackagePlacement opens a session starting from the cell at the view's centre,
 * drags move its anchor, and the install click commits it. Leaving edit mode with a session still
 * open abandons it, which tries to split the reward into one for each object. _packageSession is
 * the shared state, and what is needed from it must be read before EndPackageSession.
 */
#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/view/Camera.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/items/ThemePackageShopLogic.h"
#include "town/camera/TownCameraController.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/land/TownTilemapSystem.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr const char* UIPurchaseSuccessSfxKey = "UI/sfx_ui_purchase_success";
constexpr float PackageCameraFramePaddingMultiplier = 1.25f;
constexpr Seconds MessageSeconds = 3;

void ShowMessage(std::string_view term) {
    std::string text = LocalizeRequired("TownEditInputHandler", term);
    if (!text.empty()) SystemMessageWindow::ShowMessageAsync(std::move(text), Colors::White, MessageSeconds).Forget();
}

/// Turns the theme's pending reward into one for each of its objects.
bool TryHandOffPackageToPendingRewards(int themeIndex, const PendingRewardProcessor::Entry& pending) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !PendingRewardProcessor::IsPending(pending)) return false;
    // The package is completed only after its member rewards exist, so a failure here leaves its
    // own reward pending.
    if (!ThemePackagePlacementLogic::TryExpandPendingToMemberRewards(*save, themeIndex)) return false;
    PendingRewardProcessor::MarkCompleted(pending);
    PendingRewardProcessor::NotifyPendingAdded();
    return true;
}

}  // namespace

bool TownEditInputHandler::TryBeginPackagePlacement(int themeIndex, bool isEditModeOpenedForPackage) {
    if (themeIndex < 1) return false;
    // An open session answers for itself: the same theme counts as begun, another is refused.
    if (_packageSession) return _packageSession->ThemeIndex() == themeIndex;
    EnterEditMode();
    // EnterEditMode gives no result, so the flag tells whether it was let in.
    if (!_isEditMode) return false;
    EndMultiSelection();
    ApplyEditModeVisualState();

    const auto pending = PendingRewardProcessor::FindPending(GameItemType::TileObjectTheme, themeIndex);
    if (!pending) {
        Log::Warning("[TownEditInputHandler] 배치 대기 중인 테마 패키지 펜딩이 없습니다. Theme={}", themeIndex);
        return false;
    }
    const Vec3Int viewCenter = _tilemapSystem->WorldToCell(_townCameraController->TargetCamera()->WorldRect().Center());
    auto [session, failure] =
        TownPackagePlacementSession::TryCreate(themeIndex, pending, _placementSystem, _tilemapSystem, viewCenter);
    if (failure == TownPackagePlacementSession::StartFailure::NoSpace) ShowMessage("UI/TownEdit/Package/NoSpace");
    if (!session) return false;

    // Waits until the session exists, so a failed start leaves the single selection alone.
    ClearSelection();
    _packageSession = std::move(session);
    _isEditModeOpenedForPackage = isEditModeOpenedForPackage;
    // Asked again, since ClearSelection asked before the session was set.
    CheckMultiSelectAvailability();
    _packageSession->ShowPreview();
    ApplyEditModeVisualState();
    // Leaves a margin: a package 8 units wide asks for 10.
    const Vec2 area = WorldSizeOf(_packageSession->Blueprint().Size) * PackageCameraFramePaddingMultiplier;
    _townCameraController->FrameWorldAreaOnce(_packageSession->GetCenterWorld(), area, true, 1);
    WarnIfPackageOverlaps();
    return true;
}

void TownEditInputHandler::WarnIfPackageOverlaps() const {
    if (!_packageSession->IsValid()) ShowMessage("UI/TownEdit/Package/Overlapped");
}

void TownEditInputHandler::MovePackageTo(Vec3Int anchorCell) {
    const Vec3Int before = _packageSession->AnchorCell();
    _packageSession->MoveTo(anchorCell);
    if (_packageSession->AnchorCell() != before) ApplyEditModeVisualState();
}

void TownEditInputHandler::HandlePackageInstallClicked() {
    if (!_packageSession) return;
    if (_packageSession->TryCommit()) {
        TownWorldParticleSystem::FindOrCreateInstance()->PlayFirework(_packageSession->GetCenterWorld());
        PlaySfx(UIPurchaseSuccessSfxKey);
        // An object that was moved out of the theme's way has nowhere to go back to.
        if (_selection && !CanRollbackPendingMove()) _selection->ConfirmedOriginCell = _selection->OriginCell;
        // The session must end before edit mode closes, or ExitEditMode would abandon the package
        // just installed.
        EndPackageSession();
        if (_isEditModeOpenedForPackage) return CloseEditModeAndWindow();
    }
    ApplyEditModeVisualState();
}

void TownEditInputHandler::AbandonPackage() {
    // Both values are taken before the session goes, and the session goes before the hand-off,
    // whose listeners may start another placement.
    const int themeIndex = _packageSession->ThemeIndex();
    const auto pending = _packageSession->PendingRecord();
    EndPackageSession();
    if (TryHandOffPackageToPendingRewards(themeIndex, pending)) return;
    ShowMessage("UI/TownEdit/Package/NotInstalledWarning");
    ThemePackageInstallDeferral::MarkDeferred(themeIndex);
}

void TownEditInputHandler::EndPackageSession() {
    _packageSession.reset();
    // Also lets the camera go if the package was being dragged and no other drag holds it.
    EndPress(_packagePress);
    CheckMultiSelectAvailability();
}

}  // namespace qm
