/*
 * Decides which cat accompanies a board. A level that offers a cat, or the tutorial's starter
 * level, shows a still preview; other levels let one of the player's own cats loose on the board,
 * and sessions that are not levels get neither. RefreshLevelCatPreviewBySession makes that choice
 * and can be called again in mid-level, as it is after a revive.
 */
#include <algorithm>

#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/tasks/Waits.h"
#include "logic/GameConstants.h"
#include "puzzle/cats/ArrowNaturePreviewManager.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/windows/puzzle/BoardCatView.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

using namespace GameConstants;

// Waits a frame after the cat was initialized, in which it may be destroyed or cleaned up, so both
// its handle and its state are checked again.
Task<> ForceEnterLevelCatTouchingArrowDeferred(Handle<LevelCatController> cat) {
    co_await NextFrame();
    if (cat && cat->State() != LevelCatState::Inactive) cat->ForceEnterTouchingArrowImmediate();
}

}  // namespace

bool PlayArrowCoreWindow::ShouldAllowLevelCatPreviewForCurrentSession() const {
    const int level = ResolvePlayerLevel();
    return IsLevelSession() && (level == ResultAdoption::TutorialStarterLevel ||
                                LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(level));
}

void PlayArrowCoreWindow::SetLevelCatPreviewVisible(bool isVisible) {
    const auto preview = ArrowNaturePreviewManager::Instance();
    if (!preview) return;
    preview->ApplyGridCenterPosition();
    // The session has the last word: a caller asking for the preview on an ordinary level still
    // gets it hidden.
    preview->SetVisible(isVisible && ShouldAllowLevelCatPreviewForCurrentSession());
}

void PlayArrowCoreWindow::RefreshLevelCatPreviewBySession() {
    const bool isPreviewLevel = ShouldAllowLevelCatPreviewForCurrentSession();
    // The skin is applied before the preview shows. On other levels the left side is already
    // false, so no skin is applied and the preview is just hidden.
    SetLevelCatPreviewVisible(isPreviewLevel && TryApplyLevelCatPreviewSkin());
    if (IsLevelSession() && !isPreviewLevel) {
        TryActivateLevelCatController();
    } else {
        DeactivateLevelCatController();
    }
}

bool PlayArrowCoreWindow::TryApplyLevelCatPreviewSkin() {
    const auto preview = ArrowNaturePreviewManager::Instance();
    if (!preview) return false;
    // A cat on offer is always in a tangle.
    if (const CatSaveRecord* cat = _resultAdoption.Cat.get()) {
        return preview->TryApplyCatSkin(cat->CatId, true, ResolveAdoptionCandidateSkinIds(), cat->BodyShape,
                                        cat->TailLength);
    }
    // With no cat on offer, the starter cat stands in only for a player who owns none; records
    // whose id is not positive do not count. It is in a tangle on the starter level alone.
    const bool ownsACat = std::ranges::any_of(CurrentSave().Cats(), [](const auto& cat) { return cat->CatId > 0; });
    return !ownsACat &&
           preview->TryApplyCatSkin(TutorialStarterCatId, ResolvePlayerLevel() == ResultAdoption::TutorialStarterLevel);
}

std::vector<int> PlayArrowCoreWindow::ResolveAdoptionCandidateSkinIds() const {
    if (!_resultAdoption.Cat) return {};
    // A rescued cat wears the bus uniform in place of the skins in its record.
    if (_resultAdoption.IsRescue) return {CatBusUniformHeadSkinId, CatBusUniformFaceSkinId, CatBusUniformBodySkinId};
    return CatSkinLogic::GetAllEquippedSkinIds(*_resultAdoption.Cat);
}

void PlayArrowCoreWindow::TryActivateLevelCatController() {
    const auto& cats = CurrentSave().Cats();
    if (!_scene.LevelCat || cats.empty()) return;
    // A cat already at play is resumed, not picked anew, so the same cat carries on after the
    // revive window paused it.
    if (_scene.LevelCat->State() != LevelCatState::Inactive) {
        _scene.LevelCat->ResumeActions();
    } else {
        // Pick needs at least one cat, which the check at the top ensures.
        const CatSaveRecord& cat = *Random::Shared().Pick(cats);
        _scene.LevelCat->Initialize(_scene.Board, _scene.GameController, _scene.Input, cat.CatId, cat.CatInstanceId);
        if (ResolvePlayerLevel() == LevelCatMoveTutorialTargetLevel) {
            ForceEnterLevelCatTouchingArrowDeferred(_scene.LevelCat).Forget();
        }
    }
    // Read after Initialize. The cat may still have no figure, and then the view is given no
    // animation.
    const auto figure = _scene.LevelCat->Figure();
    _levelCatView->Show(_scene.Camera, _scene.LevelCatCamera, figure ? figure->Animation() : nullptr);
}

void PlayArrowCoreWindow::DeactivateLevelCatController() {
    if (_scene.LevelCat) _scene.LevelCat->Cleanup();
    _levelCatView->Hide();
}

}  // namespace qm
