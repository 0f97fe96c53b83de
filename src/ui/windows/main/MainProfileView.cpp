/*
 * Draws the profile corner of the main screen from the current save, or its locked look while the
 * profile feature is closed. Refresh redraws everything and also sets up, once, a watch on the
 * save that calls Refresh again, so the view keeps itself current after the first call.
 * RefreshLock switches just the locked and unlocked parts and can be called alone.
 */
#include "ui/windows/main/MainProfileView.h"

#include <tuple>

#include "core/text/Format.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cells/ProfileCell.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/main/MainNotice.h"

namespace qm {

QM_COMPONENT(MainProfileView);

namespace {

bool IsProfileUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Profile);
}

int TownScore(const PlayerSaveData& save) {
    // The score depends on the server's time as well as the save. The label and the watch both use
    // this function, so they agree on how it is worked out.
    return TownScoreLogic::CalculateDisplayScore(save, ServerTimeProvider::UtcNow());
}

}  // namespace

void MainProfileView::Refresh() {
    WatchSave();
    RefreshLock();
    // The score text keeps its old value here, which does not show because RefreshLock has hidden
    // its object.
    if (!IsProfileUnlocked()) return _profileCell->Clear();

    const PlayerSaveData& save = CurrentSave();
    const ProfileSaveDomain& profile = save.Profile();
    const auto chosen = TownScoreLogic::ResolveRepresentativeCat(save);
    // With no representative cat, a default record is used, so the frame and nickname are still
    // set.
    const CatSaveRecord cat = chosen ? *chosen : CatSaveRecord();
    _profileCell->Setup(cat.CatId, CatSkinLogic::GetAllEquippedSkinIds(cat), cat.BodyShape, cat.TailLength,
                        profile.FrameId(), profile.Nickname(), profile.NicknameThemeId());
    _townScoreText->SetText(FormatNumber(TownScore(save), "N0"));
}

void MainProfileView::RefreshLock() {
    const bool isUnlocked = IsProfileUnlocked();
    SetActive(_profileLockedObject, !isUnlocked);
    SetActive(_profileUnlockedObject, isUnlocked);
    SetActive(_townScoreObject, isUnlocked);
    // The score's breakdown belongs to the weekly ranking, and opens with it.
    SetActive(_scoreInfoButton, isUnlocked && GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::TownRank));
}

std::optional<Rect> MainProfileView::ScoreScreenBounds() const {
    // A locked profile hides this object, so callers get no bounds then.
    if (!_townScoreObject || !_townScoreObject->IsActive()) return std::nullopt;
    return UIRect::Of(*_townScoreObject)->ScreenBounds();
}

void MainProfileView::Bind(Fields& fields) {
    // Awake and Refresh use the buttons, the cell and the score text without a null check, which
    // is why they are required.
    fields.Required("_profileEditButton", _profileEditButton);
    fields.Required("_profileLockedObject", _profileLockedObject);
    fields.Required("_profileUnlockedObject", _profileUnlockedObject);
    fields.Required("_profileCell", _profileCell);
    fields.Required("_townScoreObject", _townScoreObject);
    fields.Required("_townScoreText", _townScoreText);
    fields.Required("_scoreInfoButton", _scoreInfoButton);
}

void MainProfileView::Awake() {
    _profileEditButton->OnClick.Subscribe(this, &MainProfileView::HandleClicked);
    _scoreInfoButton->OnClick.Subscribe(this, [] { UIManager::Instance()->Push(WindowIds::TownScore).Forget(); });
}

void MainProfileView::WatchSave() {
    SaveDataNotifier* notifier = SaveDataController::Notifier();
    // Refresh calls this each time, so an existing watch is kept. If there is no notifier yet, the
    // next Refresh tries again.
    if (_profileWatch || !notifier) return;
    const auto shown = [](const PlayerSaveData& save) {
        const ProfileSaveDomain& profile = save.Profile();
        return std::tuple(profile.RepresentativeCatInstanceId(), TownScore(save), profile.FrameId(),
                          profile.NicknameThemeId());
    };
    // Holds a handle instead of a bare pointer, so a call that comes after the view is destroyed
    // does nothing.
    _profileWatch = notifier->Watch(shown, [self = Handle(this)] {
        if (self) self->Refresh();
    });
}

void MainProfileView::HandleClicked() {
    // The edit button is not hidden by RefreshLock, so a press while locked is answered with the
    // reason.
    if (!IsProfileUnlocked()) return ShowMainNotice(Localize("UI/Profile/UnlockRequired"));
    UIManager::Instance()->Push(WindowIds::ProfileEdit).Forget();
}

}  // namespace qm
