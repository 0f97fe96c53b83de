/*
 * Introduces the cat on offer before a level's board appears.
 * ConfigureResultAdoptionCandidateBySession must have settled the candidate first, as all later
 * steps read it. The intro then hides the board, announces a new or rescued cat, shows the cat
 * alone for two seconds, rebuilds the board and begins play. It runs once per session key; without
 * a cat on offer, or on a repeat, play begins at once.
 */
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"
#include "app/sound/SoundManager.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "ui/cats/UICatSpine.h"

namespace qm {
namespace {

constexpr const char* CatOpportunityNewTextSfxKey = "CorePlay/sfx_arrow_newcat_1shot";
constexpr const char* CatOpportunityMeowSfxKey = "Cat/sfx_cat_select_1000_0";
constexpr const char* CatOpportunityLoopAnimationName = "behavior@stand_loop";
constexpr float CatOpportunityNewTextScaleFrom = 3;
constexpr float CatOpportunityNewTextDurationSeconds = 0.3f;
constexpr float CatOpportunityNewTextPostDelaySeconds = 0.7f;
constexpr float CatOpportunityBoardRevealDelaySeconds = 2;
// With the fade of 0.2 seconds that follows the rise, the text lasts 1.8 + 0.2 = 2 seconds, just
// as long as the cat stands alone before the board is revealed.
constexpr float CatOpportunityReactionTextMoveDurationSeconds = 1.8f;
constexpr Color CatOpportunityRescueTextColor{163 / 255.f, 62 / 255.f, 191 / 255.f, 1};

}  // namespace

void PlayArrowCoreWindow::ConfigureResultAdoptionCandidateBySession() {
    // Cleared first, so that a session that is not a level keeps no candidate from the one before.
    _resultAdoption = {};
    if (IsLevelSession()) _resultAdoption = ResultAdoption::ResolveCandidate(ResolvePlayerLevel(), _sessionKey);
}

bool PlayArrowCoreWindow::IsCatOpportunitySession() const {
    return _resultAdoption.Cat && IsLevelSession() &&
           LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(ResolvePlayerLevel());
}

Task<> PlayArrowCoreWindow::TryPlayCatOpportunityIntroAsync() {
    const bool isAnnounced = IsCatOpportunitySession() && (_resultAdoption.IsNew || _resultAdoption.IsRescue);
    // Shown ahead of the check for a repeat, so a level entered again still names its cat, though
    // without the wait.
    if (isAnnounced) ShowCatOpportunityNewText();
    if (!IsCatOpportunitySession() || ResultAdoption::IsCatOpportunityIntroConsumed(_sessionKey)) co_return BeginPlay();

    // Marked before the first wait: an intro that is cut short counts as seen and does not play
    // again for this session.
    ResultAdoption::MarkCatOpportunityIntroConsumed(_sessionKey);
    _catOpportunityIntroCts.Restart();
    const CancellationToken token = _catOpportunityIntroCts.Token();
    _isCatOpportunityIntroPlaying = true;
    // Runs on every way out, a cancelled wait included. The flag must not stay set, as it also
    // holds back the cues at the board's edges.
    const ScopeGuard ended([this] {
        _isCatOpportunityIntroPlaying = false;
        SetActive(_coreplayIntroCatSkeletonGraphic, false);
    });
    SetGameViewVisible(false);
    SetLevelCatPreviewVisible(false);
    SetCoreplayBoardVisualsVisible(false);
    if (isAnnounced) co_await AnnounceCatAsync(token);
    co_await NextFrame(token);

    SetGameViewVisible(true);
    // The game view is needed again for the preview, but the board stays hidden so that the cat is
    // seen alone.
    SetCoreplayBoardVisualsVisible(false);
    // The preview in the scene comes first, and the figure in the window is tried only if its skin
    // cannot be applied. If both fail, the two seconds are skipped.
    if (TryShowCatOpportunityPreview() || TryShowCatOpportunityFigure()) {
        if (isAnnounced) {
            PlaySfx(CatOpportunityMeowSfxKey);
            PlayFloatingReactionTextAsync(CatOpportunityReactionTextMoveDurationSeconds, token).Forget();
        }
        co_await DelayUnscaled(CatOpportunityBoardRevealDelaySeconds, token);
        RebuildBoard();
    }
    BeginPlay();
}

void PlayArrowCoreWindow::ShowCatOpportunityNewText() {
    _coreplayNewCatText->SetTerm(_resultAdoption.IsRescue ? "UI/Result/FoundMyCat" : "UI/Result/NewCat");
    _coreplayNewCatText->SetColor(_resultAdoption.IsRescue ? CatOpportunityRescueTextColor : _coreplayNewCatBaseColor);
    // Either colour lies on the cream of the board's edge, where only ink sets it off.
    _coreplayNewCatText->SetOutline({_coreplayNewCatText->Outline().Width, Colors::Ink});
    SetActive(_coreplayNewCatText, true);
}

Task<> PlayArrowCoreWindow::AnnounceCatAsync(CancellationToken token) {
    PlaySfx(CatOpportunityNewTextSfxKey);
    _coreplayNewCatText->Object().SetLocalScale(CatOpportunityNewTextScaleFrom);
    const Tween zoom = Tween::Scale(_coreplayNewCatText, 1.f, CatOpportunityNewTextDurationSeconds)
                           .SetEase(Easing::Linear)
                           .SetUnscaled();
    // Ends the zoom on every way out, so a cancelled wait leaves no tween running on the text.
    // Normally it is over by then: the wait is 0.3 + 0.7 = 1 second, the zoom 0.3.
    const ScopeGuard settled([&] { zoom.Kill(true); });
    co_await DelayUnscaled(CatOpportunityNewTextDurationSeconds + CatOpportunityNewTextPostDelaySeconds, token);
}

bool PlayArrowCoreWindow::TryShowCatOpportunityPreview() {
    if (!TryApplyLevelCatPreviewSkin()) return false;
    SetLevelCatPreviewVisible(true);
    return true;
}

bool PlayArrowCoreWindow::TryShowCatOpportunityFigure() {
    // Needs a candidate; the intro calls this only after IsCatOpportunitySession has found one.
    const CatSaveRecord& cat = *_resultAdoption.Cat;
    UICatSpine& figure = *_coreplayIntroCatSkeletonGraphic;
    if (!figure.ApplySkin(cat.CatId, ResolveAdoptionCandidateSkinIds(), cat.BodyShape, cat.TailLength)) return false;
    figure.PlayAnimation(0, CatOpportunityLoopAnimationName, true);
    figure.Object().SetActive(true);
    return true;
}

void PlayArrowCoreWindow::ResetCatOpportunityIntroVisualState() {
    // Stops a running intro at its next wait on the token. Its own guard then clears the flag and
    // hides the figure.
    _catOpportunityIntroCts.Cancel();
    SetActive(_coreplayNewCatText, false);
}

}  // namespace qm
