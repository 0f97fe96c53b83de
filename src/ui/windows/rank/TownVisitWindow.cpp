/*
 * Shows the host's profile and score during a town visit and offers two ways home, the on-screen
 * button and the device's back action. Both start ReturnToLocalTownAsync without waiting for it.
 * The host's entry is kept in the window, so it can be handed over before or after showing.
 */
#include "ui/windows/rank/TownVisitWindow.h"

#include "core/Log.h"
#include "core/text/Format.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/BackActionInputDriver.h"
#include "ui/cells/ProfileCell.h"

namespace qm {

QM_COMPONENT(TownVisitWindow);

void TownVisitWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_backButton", _backButton);
    fields.Required("_profileCell", _profileCell);
    fields.Required("_townScoreText", _townScoreText);
}

void TownVisitWindow::OnInitialize() {
    if (!_backButton) {
        Log::Error("[TownVisitWindow] Missing required child: {}", BackButtonName);
        return;
    }
    // The label is searched for among inactive children too, so a switched-off one still gets its
    // term.
    _backButtonText = _backButton->Object().GetComponentInChildren<Label>(Inactive::Include);
    if (_backButtonText) _backButtonText->SetTerm("UI/Common/Back");
    _backButton->OnClick.Subscribe(this, [] { ReturnToLocalTownAsync().Forget(); });
}

void TownVisitWindow::OnShow() {
    ApplyProfile();
    // Back on the device must lead home, or the main window would open over the host's town.
    BackActionInputDriver::Instance();
    _backRegistration = BackActionManager::RegisterHandler(Handle<TownVisitWindow>(this));
}

void TownVisitWindow::OnHide() {
    _backRegistration.Run();
}

void TownVisitWindow::OnDestroy() {
    if (_backButton) _backButton->OnClick.Unsubscribe(this);
}

// A hidden window declines the back action. A visible one claims it as soon as the return has
// started, not when it has finished.
bool TownVisitWindow::TryHandleBackAction(BackActionSource) {
    if (!IsVisible()) return false;
    ReturnToLocalTownAsync().Forget();
    return true;
}

// An empty argument keeps the earlier data and does not clear it.
void TownVisitWindow::SetVisitTarget(const std::optional<VisitDataDto>& visitData) {
    if (visitData) _pendingVisitData = visitData;
}

void TownVisitWindow::SetVisitProfile(const LeaderboardEntryDto& entry) {
    _pendingEntry = entry;
    // A hidden window only stores the entry, as OnShow applies it later.
    if (IsVisible()) ApplyProfile();
}

void TownVisitWindow::ApplyProfile() {
    if (!_pendingEntry) {
        _profileCell->Clear();
        _townScoreText->SetText("");
        return;
    }
    const LeaderboardEntryDto& host = *_pendingEntry;
    const CatAppearanceDto& cat = host.RepCat;
    _profileCell->Setup(cat.CatId, cat.EquippedSkinIds, cat.BodyShape, cat.TailLength, host.FrameId, host.Nickname,
                        host.NicknameThemeId);
    _townScoreText->SetText(FormatNumber(host.Score, "N0"));
}

}  // namespace qm
