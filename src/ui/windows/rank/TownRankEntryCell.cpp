/*
 * Keeps a countdown to the close of the week's scores on screen, and turns a tap into the window
 * that fits the moment. Refresh runs when the cell is enabled and then from Update, paced by
 * _nextRefreshTime, and reads the server time anew each time. HandleEntryAsync does not rely on
 * what the labels show: it works the week out again, checking connection and sign-in first, then
 * whether the scores have closed, then the saved record.
 */
#include "ui/windows/rank/TownRankEntryCell.h"

#include <algorithm>

#include "backend/sync/RemoteSaveManager.h"
#include "core/ScopeGuard.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/friends/SocialWindows.h"
#include "ui/windows/rank/TownRankCompleteWindow.h"

namespace qm {

QM_COMPONENT(TownRankEntryCell);

void TownRankEntryCell::Bind(Fields& fields) {
    fields.Required("_remainingTimeText", _remainingTimeText);
    fields.Required("_entryButton", _entryButton);
    fields.Required("_inProgressObject", _inProgressObject);
    fields.Required("_completedObject", _completedObject);
}

void TownRankEntryCell::OnInitialize() {
    _entryButton->OnClick.Subscribe(this, [this] { HandleEntryAsync().Forget(); });
}

void TownRankEntryCell::OnDestroy() {
    if (_entryButton) _entryButton->OnClick.Unsubscribe(this);
}

void TownRankEntryCell::OnEnable() {
    // Zero is already past, so the first Update after this refreshes once more and sets the
    // deadline from there.
    _nextRefreshTime = 0;
    Refresh();
}

void TownRankEntryCell::Update() {
    if (Time::UnscaledNow() < _nextRefreshTime) return;
    _nextRefreshTime = Time::UnscaledNow() + RefreshIntervalSeconds;
    Refresh();
}

void TownRankEntryCell::Refresh() {
    const DateTime now = ServerTimeProvider::UtcNow();
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(now);
    _entryButton->SetInteractable(!seasonId.empty());
    const bool isClosed = TownRankSeasonLogic::IsInAggregationWindow(now);
    SetActive(_inProgressObject, !isClosed);
    SetActive(_completedObject, isClosed);
    if (isClosed) return _remainingTimeText->SetText(Localize("UI/TownRank/Completed"));
    // The clamp covers a close time that already lies behind now: 2 seconds past would be minus 2
    // seconds, and zero is shown.
    const TimeSpan remaining = std::max(TownRankSeasonLogic::GetScoreCloseUtc(seasonId) - now, TimeSpan::Zero());
    _remainingTimeText->SetText(TimeFormatUtil::FormatRemainingTime(remaining));
}

Task<> TownRankEntryCell::HandleEntryAsync() {
    if (!UIManager::HasInstance()) co_return;
    const auto ui = UIManager::Instance();
    const bool isReachable = Ports::Get<IDevice>().InternetReachability() != Reachability::NotReachable;
    // HasInstance has to stand before Instance in this chain. The intro chooses for itself between
    // its offline and signed-out states, so both cases go to the same window.
    if (!isReachable || !RemoteSaveManager::HasInstance() || !RemoteSaveManager::Instance()->IsOptedIn()) {
        co_await ui->Push(WindowIds::TownRankIntro, true, false);
        co_return;
    }
    // One reading of the clock serves both the id and the closed check, so the week cannot turn
    // between them.
    const DateTime now = ServerTimeProvider::UtcNow();
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(now);
    if (TownRankSeasonLogic::IsScoreClosed(seasonId, now)) {
        // The week's result is read from the cloud under the blocker; a read that failed is said, not left as a tap
        // that did nothing.
        Handle<TownRankCompleteWindow> result;
        {
            // The inner block ends before the toast, so the blocker is down by the time a message
            // shows, and the guard lowers it as well when the read throws.
            SocialWindows::SetConnectionBlockerActive(true);
            const ScopeGuard done([] { SocialWindows::SetConnectionBlockerActive(false); });
            result = co_await TownRankCompleteWindow::TryOpenAsync(seasonId);
        }
        if (!result) SocialWindows::ShowToast(Localize("UI/TownRank/LoadError"));
        co_return;
    }
    const PlayerSaveData* save = FindCurrentSave();
    const auto record = save ? save->TownRank().FindTownRankSeason(seasonId) : nullptr;
    // A record alone does not prove an entry: one that is still NotEntered leads to the intro,
    // just as no record does.
    const bool hasEntered = record && record->Participation != RankParticipationState::NotEntered;
    co_await ui->Push(hasEntered ? WindowIds::TownRank : WindowIds::TownRankIntro, true, false);
}

}  // namespace qm
