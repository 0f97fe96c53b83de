/*
 * Lists the cat games by required level and sends a cat into the one picked. OnShow builds a cell
 * for each action, and the cells hand their taps back with the action id. A play tap needs a
 * ticket in hand; an ad tap shows a rewarded ad and turns it into a ticket first. Both end in
 * TryEnterCatPlayAction, which settles on the cat, closes the window and hands over to the town.
 */
#include "ui/windows/cats/CatPlayActionWindow.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/ads/AdManager.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/pass/BuffLogic.h"
#include "town/cats/ITownCatCommands.h"
#include "town/cats/flows/CatPlayPartner.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/rules/cats/CatPlayActionRedDotService.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/cats/CatPlayActionEntryCell.h"

namespace qm {

QM_COMPONENT(CatPlayActionWindow);

namespace {

void OpenGuide() {
    UIManager::Instance()->Push(WindowIds::Guide, "CatPlayActionGuideWindow").Forget();
}

}  // namespace

// The id is taken by value because the coroutine still needs it after the wait, when a caller's
// string may be gone. Setting it after the push is soon enough, as it is read only on entering a
// game.
Task<> CatPlayActionWindow::OpenForCatAsync(std::string catInstanceId) {
    const auto window = co_await UIManager::Instance()->Push<CatPlayActionWindow>(WindowIds::CatPlayAction);
    if (window) window->SetOverrideCatInstanceId(std::move(catInstanceId));
}

void CatPlayActionWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_catPlayActionEntryCellPrefab", _catPlayActionEntryCellPrefab);
    fields.Required("_catPlayActionEntryCellRoot", _catPlayActionEntryCellRoot);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_infoButton", _infoButton);
    fields.Required("_extraBuffActiveIndicatorObject", _extraBuffActiveIndicatorObject);
}

void CatPlayActionWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    _infoButton->OnClick.Subscribe(&OpenGuide);
}

void CatPlayActionWindow::OnShow() {
    // Cleared before the cells are built, since building may track the offer. Rebuilding after an
    // ad leaves it set, so one show reports one offer at most.
    _hasTrackedAdOffer = false;
    BuildEntryCells();
    SetActive(_extraBuffActiveIndicatorObject, GameLogic::Buff().IsActive(BuffIds::CatPlayActionDailyExtra));
    if (FirstEntryGuide::TryConsume("HasShownCatPlayActionGuide")) OpenGuide();
}

void CatPlayActionWindow::OnHide() {
    CatPlayActionRedDotService::ClearAllActions();
    // Without this, a later opening for no particular cat would still use this one instead of a
    // random one.
    _overrideCatInstanceId.clear();
}

void CatPlayActionWindow::BuildEntryCells() {
    ClearEntryCells();
    std::vector<const CatPlayActionData*> actions;
    for (const auto& [index, action] : GameDataContainer::CatPlayActionsByIndex()) actions.push_back(&action);
    // Stable, so that actions of equal level keep the container's order: levels 5, 1, 5 become 1,
    // 5, 5 with the two fives as they were.
    std::ranges::stable_sort(actions, {}, &CatPlayActionData::RequiredLevel);
    for (const CatPlayActionData* action : actions) {
        const auto cell =
            UITemplateInstantiator::Instantiate(_catPlayActionEntryCellPrefab, _catPlayActionEntryCellRoot);
        cell->OnPlayClicked.Subscribe(this, &CatPlayActionWindow::HandlePlayClicked);
        cell->OnAdClicked.Subscribe(this, &CatPlayActionWindow::HandleAdClicked);
        cell->Setup(*action);
        _spawnedCatPlayActionEntryCells.push_back(cell);
        if (cell->EntryState() == CatPlayActionEntryState::Ad) TrackAdOfferOnce();
    }
    _namesToEven = true;
}

void CatPlayActionWindow::LateUpdate() {
    // Waits until the frame's late update and runs once for each build. The forced canvas update
    // comes first, because the font sizes compared next are results of the layout.
    if (!std::exchange(_namesToEven, false)) return;
    Canvas::ForceUpdate();
    EvenNameSizes();
}

void CatPlayActionWindow::EvenNameSizes() {
    // Each row leaves its name what its button or lock does not take, so each would fit a size of its own; the toys
    // read as one list, so the name that needs the smallest sets it for all, which then wrap rather than shrink
    // further.
    float least = std::numeric_limits<float>::max();
    // Names fitted at 30, 24 and 28 all end up at 24. With no cells, the starting maximum is not
    // applied to anything.
    for (const auto& cell : _spawnedCatPlayActionEntryCells) {
        least = std::min(least, cell->NameText()->Block().Layout().FontSize);
    }
    for (const auto& cell : _spawnedCatPlayActionEntryCells) {
        cell->NameText()->SetFontSize(least);
        cell->NameText()->SetMinScale(1);
    }
}

void CatPlayActionWindow::ClearEntryCells() {
    DestroyObjects(_spawnedCatPlayActionEntryCells);
}

void CatPlayActionWindow::TrackAdOfferOnce() {
    if (std::exchange(_hasTrackedAdOffer, true)) return;
    Analytics::Track(
        AnalyticsEvents::AdOffer(CurrentSave().Level(), std::string(EnumName(AdEntryPoint::CatPlayAction))));
}

void CatPlayActionWindow::HandlePlayClicked(int actionId) {
    OnPlayActionClicked.Raise(actionId);
    // The count is asked afresh, since the cell shows what was true when it was set up.
    if (GameplayLogic::CatPlayAction().GetTicketCount(actionId) > 0) TryEnterCatPlayAction(actionId);
}

void CatPlayActionWindow::HandleAdClicked(int actionId) {
    if (!GameplayLogic::CatPlayAction().CanWatchAd(actionId)) return;
    if (!AdManager::HasInstance()) return Log::Warning("[CatPlayActionWindow] AdManager is not available.");
    // The ad may outlast the window, so the callback holds a handle and tests it. The ticket is
    // granted before that test and so does not depend on the window being open.
    const auto paid = [self = Handle(this), actionId, held = HeldSave::Current()] {
        // An ad watched for one player's save pays nothing into the save that took its place.
        if (!held.IsCurrent()) return Log::Warning("[CatPlayActionWindow] The save changed during the ad.");
        GameplayLogic::CatPlayAction().ConsumeAdWatch(actionId);
        GameplayLogic::CatPlayAction().GrantAdEntryTicket(actionId);
        // A successful entry closes the window. If it fails, the granted ticket is still there,
        // and the rebuilt cells show it.
        if (self && !self->TryEnterCatPlayAction(actionId)) self->BuildEntryCells();
    };
    AdManager::Instance()->ShowRewardAd(AdEntryPoint::CatPlayAction, paid, [](AdFailure) {
        Log::Info("[CatPlayActionWindow] CatPlayAction ad was not completed.");
    });
}

bool CatPlayActionWindow::TryEnterCatPlayAction(int actionId) {
    // A copy is needed: closing the window below runs OnHide, which clears the override before the
    // town is given the id. Both failures return before that, leaving the window open.
    const std::string catInstanceId =
        _overrideCatInstanceId.empty()
            ? CatPlayPartner::ResolveRandomCatInstanceId(SceneServices::TryGet<ICatLifecycleQuery>())
            : _overrideCatInstanceId;
    if (catInstanceId.empty()) return false;
    const auto town = SceneServices::TryGet<ITownCatCommands>();
    if (!town) {
        Log::Warning("[CatPlayActionWindow] ITownCatCommands not found.");
        return false;
    }
    PopIfTop().Forget();
    town->EnterCatPlayAction(catInstanceId, actionId);
    return true;
}

}  // namespace qm
