/*
 * Keeps the window's life row, cat play progress row, arrow slider, level text and buttons in step
 * with the session. Both rows go through the same helpers, which rebuild the cells only when their
 * number changes and then mark them from the first one on. Button visibility is worked out afresh
 * from the session, the tutorial progress and the feature unlocks at each refresh. The path
 * preview toggle is the exception: it is kept in a flag and passed on to the arrow input.
 */
#include <algorithm>

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"
#include "ui/windows/puzzle/PlayArrowLifeCell.h"

namespace qm {
namespace {

using Cells = std::vector<Handle<PlayArrowLifeCell>>;

void DestroyAndClearCells(Cells& cells) {
    for (const auto& cell : cells) {
        // Off at once, so that the row closes up before the cell is destroyed.
        SetActive(cell, false);
        DestroyObject(cell);
    }
    cells.clear();
}

// A row of the right length is kept as it is, marks included, so callers must mark the cells
// afterwards. Going from 3 to 5 destroys the three and creates five new ones. A negative count
// works like zero and leaves the row empty.
void EnsureCells(Cells& cells, int count, const Handle<PlayArrowLifeCell>& pattern, ObjectRef row) {
    if (std::ssize(cells) == std::max(count, 0)) return;
    DestroyAndClearCells(cells);
    for (int i = 0; i < count; ++i) cells.push_back(UITemplateInstantiator::Instantiate(pattern, row));
}

// Each cell is written, not just the marked ones, so the count may fall as well as rise. A count
// below zero marks none, and one beyond the row marks them all.
void MarkFirstCells(const Cells& cells, int count) {
    for (int i = 0; i < std::ssize(cells); ++i) cells[i]->SetFailed(i < count);
}

void OfferButton(Button& button, bool isOffered) {
    button.SetInteractable(isOffered);
    SetActive(button, isOffered);
}

}  // namespace

void PlayArrowCoreWindow::RefreshLifeCellsFromGameController() {
    if (!_scene.GameController) return;
    // The first launch tutorial asks for zero lives, which empties the row and leaves nothing to
    // mark.
    const int lives =
        GameLogic::TutorialProgress().IsFirstLaunchTutorialActive() ? 0 : _scene.GameController->MaxLife();
    EnsureCells(_playArrowLifeCells, lives, _lifeCellPrefab, _lifeCellRoot);
    SetFailedLifeCount(_scene.GameController->CurrentFailCount());
    RefreshArrowProgressSlider();
}

void PlayArrowCoreWindow::SetFailedLifeCount(int failedCount) {
    MarkFirstCells(_playArrowLifeCells, static_cast<int>(_playArrowLifeCells.size()) - std::max(failedCount, 0));
}

void PlayArrowCoreWindow::ClearLifeCells() {
    DestroyAndClearCells(_playArrowLifeCells);
}

void PlayArrowCoreWindow::SetupCatPlayActionProgress(int totalCount) {
    EnsureCells(_catPlayActionProgressCells, totalCount, _catPlayActionProgressCellPrefab,
                _catPlayActionProgressCellRoot);
    // Cells kept from an earlier action of the same length still carry their marks, so progress is
    // set back to zero explicitly.
    UpdateCatPlayActionProgress(0);
}

void PlayArrowCoreWindow::UpdateCatPlayActionProgress(int currentCount) {
    if (_catPlayActionProgressCells.empty()) return;
    MarkFirstCells(_catPlayActionProgressCells, currentCount);
    RefreshArrowProgressSlider();
}

void PlayArrowCoreWindow::ClearCatPlayActionProgressCells() {
    DestroyAndClearCells(_catPlayActionProgressCells);
}

// The share of arrows that have left the board: with 20 generated and 5 remaining it is 15 / 20 =
// 0.75. Without a session the bar is empty. Sessions that are not levels show it full, and so does
// a level without arrows, which also avoids dividing by zero.
float PlayArrowCoreWindow::ResolveArrowProgressNormalized() const {
    const ArrowSessionRef session = Session();
    if (!session) return 0;
    const int total = static_cast<int>(session->GeneratedResult().Arrows.size());
    if (!session->IsLevel() || total == 0) return 1;
    return static_cast<float>(total - session->RemainingArrowCount()) / static_cast<float>(total);
}

void PlayArrowCoreWindow::RefreshArrowProgressSlider() {
    _arrowProgressSlider->SetValueWithoutNotify(ResolveArrowProgressNormalized());
}

void PlayArrowCoreWindow::OnArrowEscaped() {
    RefreshArrowProgressSlider();
    // The preview lasts only until the next arrow escapes; the player has to switch it on again.
    if (_isAllPathPreviewOn) SetAllPathPreviewOn(false);
}

void PlayArrowCoreWindow::RefreshLevelTextBySession() {
    _levelText->SetText(IsCatPlaySession()
                            ? LocalizeRequired(LogTag, "UI/Main/SpecialLevel")
                            : LocalizeRequired(LogTag, "UI/Main/PlayLevelFormat", {{"VALUE", ResolvePlayerLevel()}}));
}

void PlayArrowCoreWindow::SetDifficultyBadgeVisible(bool isVisible) {
    SetActive(_difficultTextObject, isVisible);
}

// All three buttons depend on _isEndingSequenceInProgress, so one call after that flag changes
// brings them up to date together.
void PlayArrowCoreWindow::RefreshButtons() {
    OfferButton(*_backButton, CanUseBackButton());
    UpdateHintButtonState();
    RefreshAllPathPreviewButtonState();
}

bool PlayArrowCoreWindow::ShouldShowAllPathPreviewButton() const {
    return !_isEndingSequenceInProgress && IsLevelSession() &&
           GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CorePlayAllPathPreview);
}

// While the button is shown exactly one of the on and off pictures is active, and while it is
// hidden neither is. Hiding it does not change the toggle itself.
void PlayArrowCoreWindow::RefreshAllPathPreviewButtonState() {
    const bool isShown = ShouldShowAllPathPreviewButton();
    OfferButton(*_allPathPreviewButton, isShown);
    SetActive(_allPathPreviewOnObject, isShown && _isAllPathPreviewOn);
    SetActive(_allPathPreviewOffObject, isShown && !_isAllPathPreviewOn);
}

void PlayArrowCoreWindow::SetAllPathPreviewOn(bool isOn) {
    // Stored before the refresh, which picks the on or off picture from this flag.
    _isAllPathPreviewOn = isOn;
    if (_scene.Input) _scene.Input->SetAllPathPreviewEnabled(isOn);
    RefreshAllPathPreviewButtonState();
}

bool PlayArrowCoreWindow::CanUseBackButton() const {
    return !_isEndingSequenceInProgress && !GameLogic::TutorialProgress().ShouldDisableCorePlayBackButton();
}

void PlayArrowCoreWindow::OnBackClicked() {
    // Checked again at the click, as the ending may have begun since the button was last
    // refreshed.
    if (CanUseBackButton()) ExitGameOverKeepSession();
}

}  // namespace qm
