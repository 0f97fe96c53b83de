/*
 * Turns the removal of poop into words for the player. Start and each Update try to subscribe
 * until a query is found; from then on every removal is offered to the guide first, and to the
 * all-clear message only when no guide was pushed. OnDisable drops the subscription.
 */
#include "ui/windows/care/CatPoopGuidePresenter.h"

#include "engine/text/Localization.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/poop/ICatPoopQuery.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"

namespace qm {

QM_COMPONENT(CatPoopGuidePresenter);

void CatPoopGuidePresenter::EnsureSubscription() {
    // Update comes through here every frame, so the held query is also what keeps the handler from
    // being subscribed twice.
    if (_subscribedPoopQuery) return;
    _subscribedPoopQuery = SceneServices::TryGet<ICatPoopQuery>();
    if (_subscribedPoopQuery)
        _subscribedPoopQuery->OnPoopRemoved.Subscribe(this, &CatPoopGuidePresenter::HandlePoopRemoved);
}

void CatPoopGuidePresenter::Unsubscribe() {
    if (_subscribedPoopQuery) _subscribedPoopQuery->OnPoopRemoved.Unsubscribe(this);
    _subscribedPoopQuery = nullptr;
}

void CatPoopGuidePresenter::HandlePoopRemoved(const CatPoopRemovedInfo& info) {
    if (!TryPushFirstCleanupGuide() && info.IsLastPoop()) ShowAllClearMessage();
}

bool CatPoopGuidePresenter::TryPushFirstCleanupGuide() {
    // Tested before TryConsume, so that a cleaning during the tutorial, or with no UI manager to
    // push to, does not use up the guide's showing.
    if (!UIManager::HasInstance() || GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return false;
    if (!FirstEntryGuide::TryConsume(GuideShownKey)) return false;
    UIManager::Instance()->Push(WindowIds::Guide, GuideTemplate).Forget();
    return true;
}

void CatPoopGuidePresenter::ShowAllClearMessage() {
    SystemMessageWindow::ShowMessageAsync(Localization::Get("UI/CatPoop/AllClear"), AllClearMessageColor,
                                          AllClearMessageDurationSeconds)
        .Forget();
}

}  // namespace qm
