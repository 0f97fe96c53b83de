/*
 * Runs the stray porch's screen, where feed is set out, a wait runs down and a stray is adopted or
 * let go. The save's stray state picks one of three panels, and while the window is visible Update
 * checks the clock at intervals to turn an ended wait into an arrival. Adoption by ad, ticket or
 * gems meets in HandleAdoptSucceededAsync, which closes the window, and goes on in WalkInAsync,
 * which takes the stray off the porch as she joins the town. _isActionRunning lets one button
 * action run at a time, and a HeldSave ties the longer flows to the save they began with.
 */
#include "ui/windows/feeding/StrayFeedWindow.h"

#include <memory>
#include <optional>

#include <fmt/format.h>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/ads/AdManager.h"
#include "app/notifications/LocalNotificationManager.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/facilities/StrayFeedStationBehavior.h"
#include "town/rules/care/StrayFeedLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/cats/UICatSpine.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/FullTownNotice.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/feeding/FeedingStationWindow.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {
namespace {

constexpr std::string_view RetryLaterTerm = "UI/Common/AdoptRetryLaterMessage";

// Asks for room for exactly one more cat.
bool HasRoomForStray(PlayerSaveData& save) {
    return GameplayLogic::CatSpawn().HasAvailableCatCapacity(save, 1);
}

/// Why the stray still waits at the porch: the town is full, or there is room but the gate is busy.
void SayWhyStrayWaits(PlayerSaveData& save) {
    // The full-town notice is kept for a real lack of room. Other causes pass by themselves, so
    // the player is asked to try again later.
    FeedingStationWindow::ShowToast(HasRoomForStray(save) ? RetryLaterTerm : FullTownNotice::Term(save));
}

/// Her walk-in is refused while another cat comes in or goes out.
bool IsGateOpen() {
    const auto acquisition = SceneServices::TryGet<ICatAcquisitionFlow>();
    // A scene without the acquisition flow counts as a closed gate, since nobody could walk her
    // in.
    return acquisition && !acquisition->IsActionRunning();
}

/// A full town takes no stray, nor does a gate that another cat is walking through, in or out, and the ad or the gems
/// that would adopt her are not asked for: she waits at the porch until there is room, or until she is let go.
bool RefuseWhileStrayCannotComeIn(PlayerSaveData& save) {
    // True means refused, with the player already told why, so callers simply return.
    if (HasRoomForStray(save) && IsGateOpen()) return false;
    SayWhyStrayWaits(save);
    return true;
}

bool HasArrivedCat(const PlayerSaveData& save) {
    const StrayFeedSaveDomain& stray = save.StrayFeed();
    // The state alone is not enough: the code after this builds a cat from the id, which must be
    // above zero.
    return stray.State == StrayFeedState::Arrived && stray.ArrivedCatId > 0;
}

bool IsStrayFeedCat(int catId) {
    const CatData* row = GameDataContainer::CatsByIndex().Find(catId);
    // An id without a row in the table counts as not being a stray-feed cat.
    return row && row->AcquisitionSource == CatAcquisitionSource::StrayFeed;
}

/// Her ad or ticket is spent: her porch's save says so, on the disk, in the same frame. False, and nothing written,
/// when that save has gone or she is no longer at its porch.
bool WriteArrivalPaid(const HeldSave& held, int catId) {
    PlayerSaveData* save = held.Find();
    // The id is compared because the porch may hold another stray by now. If the ad began for cat
    // 12 and cat 15 waits there, nothing is marked as paid.
    if (!save || !HasArrivedCat(*save) || save->StrayFeed().ArrivedCatId != catId) {
        Log::Warning("[StrayFeedWindow] 광고가 끝났을 때 길냥이가 그 세이브의 현관에 없습니다. catId={}", catId);
        return false;
    }
    GameLogic::StrayFeed().MarkArrivalPaid(*save);
    if (SaveDataController* controller = SaveDataController::Find()) controller->RequestDurableSave();
    return true;
}

// Takes over the id, body and tail stored at her arrival, so the cat that joins looks like the one
// at the porch. The remaining fields are left to EnsureDefaults, which runs last.
CatSaveRecord BuildArrivedCatSaveData(const StrayFeedSaveDomain& stray) {
    CatSaveRecord record;
    record.CatId = stray.ArrivedCatId;
    record.BodyShape = stray.ArrivedBodyShape;
    record.TailLength = stray.ArrivedTailLength;
    record.EnsureDefaults();
    return record;
}

}  // namespace

QM_COMPONENT(StrayFeedWindow);

// UTC seconds, the same scale as the saved end of the wait, so a change of time zone does not
// shift the timer.
std::int64_t StrayFeedWindow::GetNowEpochSeconds() {
    return Clock::UtcNow().ToUnixSeconds();
}

void StrayFeedWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    // The three panels are required because Refresh switches between them for each state. The
    // other fields may be missing from a layout.
    fields.Required("_idlePanel", _idlePanel);
    fields.Required("_waitingPanel", _waitingPanel);
    fields.Required("_arrivedPanel", _arrivedPanel);
    fields.Optional("_placeFeedButton", _placeFeedButton);
    fields.Optional("_timerText", _timerText);
    fields.Optional("_timerTitleText", _timerTitleText);
    fields.Optional("_skipTimeButton", _skipTimeButton);
    fields.Optional("_skipTimeCostText", _skipTimeCostText);
    fields.Optional("_adoptButton", _adoptButton);
    fields.Optional("_adoptAdButtonObject", _adoptAdButtonObject);
    fields.Optional("_adoptGemButtonObject", _adoptGemButtonObject);
    fields.Optional("_adoptGemButton", _adoptGemButton);
    fields.Optional("_adoptGemCostText", _adoptGemCostText);
    fields.Optional("_releaseButton", _releaseButton);
    fields.Optional("_pickUpCatCellButton", _pickUpCatCellButton);
    fields.Optional("_pickUpCatChanceText", _pickUpCatChanceText);
    fields.Optional("_pickUpCatImage", _pickUpCatImage);
    fields.Optional("_pickUpCatUnknownObject", _pickUpCatUnknownObject);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_arrivedCat", _arrivedCat);
    fields.Optional("_porchImage", _porchImage);
}

void StrayFeedWindow::OnInitialize() {
    // Wires the plain handlers and skips buttons that the layout lacks. Coroutine handlers go
    // through lambdas below, which start them detached.
    const auto wire = [this](const Handle<Button>& button, void (StrayFeedWindow::*handler)()) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    wire(_placeFeedButton, &StrayFeedWindow::OnPlaceFeedButtonClicked);
    wire(_skipTimeButton, &StrayFeedWindow::OnSkipTimeButtonClicked);
    wire(_adoptButton, &StrayFeedWindow::OnAdoptButtonClicked);
    wire(_adoptGemButton, &StrayFeedWindow::OnAdoptGemButtonClicked);
    wire(_pickUpCatCellButton, &StrayFeedWindow::OnPickUpCatCellClicked);
    if (_releaseButton) _releaseButton->OnClick.Subscribe(this, [this] { HandleReleaseAsync().Forget(); });
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    // This price is a constant, so its label is set once here, while the skip cost changes with
    // the time left and is set in RefreshTimer.
    if (_adoptGemCostText) _adoptGemCostText->SetText(fmt::format("x{}", AdoptGemPrice));
}

void StrayFeedWindow::OnShow() {
    // A new showing starts free to act, even if the last one closed in the middle of an action.
    _isActionRunning = false;
    _timerRefreshElapsed = 0;
    PlayerSaveData* save = FindCurrentSave();
    if (save && !_playerDataChanges) _playerDataChanges = save->OnChanged.Watch([this] { Refresh(); });
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->NotifyStrayFeedWindowState(true);
    // A wait may have run out while the window was closed. Handling that before the draw opens the
    // window straight on the arrived panel.
    ProcessArrivalIfElapsed();
    Refresh();
}

void StrayFeedWindow::OnHide() {
    _playerDataChanges.Run();
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->NotifyStrayFeedWindowState(false);
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->FocusOff();
    // The next showing may report its ad offer again.
    _isAdoptAdOfferShown = false;
}

// Looks at the save once per interval instead of every frame. Unscaled time keeps this going while
// the game's time scale is zero. The counter paces the checks and does not measure the wait, so
// resetting it to zero loses nothing: the time left comes from the clock.
void StrayFeedWindow::Update() {
    if (!IsVisible()) return;
    _timerRefreshElapsed += Time::UnscaledDelta();
    if (_timerRefreshElapsed < TimerRefreshIntervalSeconds) return;
    _timerRefreshElapsed = 0;
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    switch (save->StrayFeed().State) {
        case StrayFeedState::Waiting:
            // The arrival changes the panel, so it needs a full Refresh; until then just the timer
            // texts move.
            if (ProcessArrivalIfElapsed()) {
                Refresh();
            } else {
                RefreshTimer(*save);
            }
            break;
        // An ad can load or run out while she waits, so the choice between ad and gems is looked
        // at again.
        case StrayFeedState::Arrived: RefreshAdoptButtons(); break;
        case StrayFeedState::Idle: break;
    }
}

// True just when this call brought the arrival about, which tells Update to redraw the whole
// window.
bool StrayFeedWindow::ProcessArrivalIfElapsed() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !GameLogic::StrayFeed().TryProcessArrival(*save, GetNowEpochSeconds())) return false;
    // This window shows the arrival, so the main screen need not open it again.
    GameLogic::StrayFeed().MarkAutoEntered(*save);
    return true;
}

// Also the handler of the save's change watch, so it can run in the midst of an action and must do
// no more than draw.
void StrayFeedWindow::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const StrayFeedState state = save->StrayFeed().State;
    SetActive(_idlePanel, state == StrayFeedState::Idle);
    SetActive(_waitingPanel, state == StrayFeedState::Waiting);
    SetActive(_arrivedPanel, state == StrayFeedState::Arrived);
    RefreshAdoptButtons();
    RefreshPickUpCatCell();
    RefreshArrivedCat(save->StrayFeed());
    if (state == StrayFeedState::Waiting) RefreshTimer(*save);
}

void StrayFeedWindow::RefreshArrivedCat(const StrayFeedSaveDomain& stray) {
    const bool isArrived =
        stray.State == StrayFeedState::Arrived && stray.ArrivedCatId > 0 && _arrivedCat &&
        _arrivedCat->ApplySkin(stray.ArrivedCatId, {}, stray.ArrivedBodyShape, stray.ArrivedTailLength);
    SetActive(_arrivedCat, isArrived);
    SetActive(_porchImage, !isArrived);
    if (isArrived) _arrivedCat->PlayAnimation(0, "behavior@loaf_loop", true);
}

// Time left and skip cost come from the same number, so the price shown belongs to the time shown.
void StrayFeedWindow::RefreshTimer(const PlayerSaveData& save) {
    const std::int64_t remaining =
        StrayFeedLogic::GetRemainingSeconds(save.StrayFeed().WaitingEndAtEpochSeconds, GetNowEpochSeconds());
    if (_timerText) _timerText->SetText(TimeFormatUtil::FormatRemainingTime(TimeSpan::FromSeconds(double(remaining))));
    if (_timerTitleText) _timerTitleText->SetText(Localize("UI/StrayFeed/WaitingTitle"));
    if (_skipTimeCostText)
        _skipTimeCostText->SetText(
            GameItem{GameItemType::Gem, StrayFeedLogic::CalculateGemSkipCost(remaining)}.ToString());
}

void StrayFeedWindow::RefreshAdoptButtons() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save || save->StrayFeed().State != StrayFeedState::Arrived) return;
    // A stray already paid for needs no ad: its button only brings her in.
    const bool isPaid = save->StrayFeed().IsArrivalPaid;
    // Exactly one of the two buttons shows: the ad button when she is paid for or an ad is ready,
    // the gem button otherwise.
    const bool hasAd = isPaid || (AdManager::HasInstance() && AdManager::Instance()->IsRewardAdAvailable());
    SetActive(_adoptAdButtonObject, hasAd);
    SetActive(_adoptGemButtonObject, !hasAd);
    // The exchange sets the flag and returns its old value, so the offer is tracked once per
    // showing although this runs at every tick. It stands last in the test, so the flag stays
    // unset while there is no offer to report.
    if (isPaid || !hasAd || std::exchange(_isAdoptAdOfferShown, true)) return;
    Analytics::Track(AnalyticsEvents::AdOffer(save->Level(), std::string(EnumName(AdEntryPoint::AdoptCat))));
}

// Without a save the cell falls back to cat 0 and a chance of 0%.
void StrayFeedWindow::RefreshPickUpCatCell() {
    const PlayerSaveData* save = FindCurrentSave();
    const int catId = save ? GameLogic::StrayFeed().GetCurrentPickupCatId(*save) : 0;
    const int chance = save ? GameLogic::StrayFeed().GetCurrentPickupChancePercent(*save) : 0;
    if (_pickUpCatChanceText) _pickUpCatChanceText->SetText(fmt::format("{}%", chance));
    if (!_pickUpCatImage) return;
    const CatData* row = catId > 0 ? GameDataContainer::CatsByIndex().Find(catId) : nullptr;
    // No current cat, no row and an empty icon path all end in a null icon, and then the unknown
    // mark is shown in place of the picture.
    const SpriteRef icon = row && !row->IconPath.empty() ? Sprite::Load(row->IconPath) : nullptr;
    ShowSprite(_pickUpCatImage, icon);
    SetActive(_pickUpCatUnknownObject, icon == nullptr);
}

void StrayFeedWindow::OnPlaceFeedButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    if (_isActionRunning || !save) return;
    // The result is not looked at: the redraw shows whichever state the save is in afterwards.
    GameLogic::StrayFeed().TryPlaceFeed(*save, GetNowEpochSeconds());
    RescheduleLocalNotifications();
    Refresh();
}

void StrayFeedWindow::OnSkipTimeButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    if (_isActionRunning || !save) return;
    // A refusal leads to the gem shop, with nothing here redrawn or rescheduled.
    if (!GameLogic::StrayFeed().TrySkipTimeWithGems(*save, GetNowEpochSeconds()))
        return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    // Handles the arrival at once instead of leaving it to the next tick of Update, so the redraw
    // below already shows her.
    ProcessArrivalIfElapsed();
    RescheduleLocalNotifications();
    Refresh();
}

void StrayFeedWindow::OnAdoptButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    // The silent checks come first and the one that shows a notice last, so a second tap during an
    // action brings up no message.
    if (_isActionRunning || !save || !HasArrivedCat(*save) || RefuseWhileStrayCannotComeIn(*save)) return;
    // She was paid for earlier but has not come in yet, so no second ad is asked for.
    if (save->StrayFeed().IsArrivalPaid) {
        _isActionRunning = true;
        return HandleAdoptSucceededAsync(Payment::Paid).Forget();
    }
    if (!AdManager::HasInstance()) return Log::Warning("[StrayFeedWindow] AdManager is not available.");
    // Set before the ad opens, so taps made while it is up start nothing. Each way out of the
    // callbacks either clears it or hands it on to HandleAdoptSucceededAsync.
    _isActionRunning = true;
    const Handle<StrayFeedWindow> self(this);
    // A held ticket stands for the ad, and is spent where the ad would be watched.
    AdManager::Instance()->ShowRewardAd(
        AdEntryPoint::AdoptCat,
        [self, held = HeldSave::Current(), catId = save->StrayFeed().ArrivedCatId] {
            // The payment is written before the window is tested, so an ad watched to its end
            // counts even when the window has gone meanwhile. She then waits as paid for.
            const bool isPaid = WriteArrivalPaid(held, catId);
            if (!self) return;
            if (isPaid) return self->HandleAdoptSucceededAsync(Payment::Paid).Forget();
            self->_isActionRunning = false;
            self->Refresh();
        },
        [self](AdFailure) {
            if (!self) return;
            self->_isActionRunning = false;
            // Asks for a new ad, so that the ad button can come back at a later tick.
            AdManager::Instance()->RequestLoadRewardedAd();
            self->Refresh();
        });
}

void StrayFeedWindow::OnAdoptGemButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    if (_isActionRunning || !save || !HasArrivedCat(*save) || RefuseWhileStrayCannotComeIn(*save)) return;
    // A stray already paid for costs no gems here either, and the amount owned is not checked for
    // her.
    const bool isPaid = save->StrayFeed().IsArrivalPaid;
    // Only asked for here: the gems are taken as she joins the town.
    if (!isPaid && GameItemLogic::TryGetOwnedAmount(*save, GameItemType::Gem) < AdoptGemPrice)
        return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    _isActionRunning = true;
    HandleAdoptSucceededAsync(isPaid ? Payment::Paid : Payment::Gems).Forget();
}

// Starts the walk-in of a stray whose price was met earlier. Unlike the buttons it gives no notice
// when it cannot. True means that the walk-in has started, not that she has joined: the flow runs
// on detached.
bool StrayFeedWindow::TryBringInPaidStray() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !HasArrivedCat(*save) || !save->StrayFeed().IsArrivalPaid || !HasRoomForStray(*save) || !IsGateOpen())
        return false;
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->NotifyArrivalAdopted();
    WalkInAsync(HeldSave::Current(), Payment::Paid).Forget();
    return true;
}

Task<> StrayFeedWindow::HandleAdoptSucceededAsync(Payment paid) {
    const Handle<StrayFeedWindow> self(this);
    // Clears the flag on every way out of this coroutine, early returns included. The handle is
    // tested because the window may be gone by then.
    const ScopeGuard ended([self] {
        if (self) self->_isActionRunning = false;
    });
    const HeldSave held = HeldSave::Current();
    PlayerSaveData* save = held.Find();
    if (!save || !HasArrivedCat(*save)) co_return;
    // The room may have gone while the ad played.
    if (!HasRoomForStray(*save)) co_return KeepArrivedCat(*save);

    // Told before the walk-in starts; if that fails later, the porch hears of it through
    // NotifyArrivalAdoptionFailed.
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->NotifyArrivalAdopted();
    // The walk-in plays over the town, not under this window; a card that came up over hers while the ad played is the
    // player's to read and close.
    if (UIManager::HasInstance()) {
        const auto ui = UIManager::Instance();
        // A window on top is popped. One with another card above it is taken out from beneath, and
        // the card stays.
        if (ui->GetTopWindowId() == WindowIds::StrayFeed) {
            co_await ui->Pop();
        } else {
            co_await ui->RemoveWindow(WindowIds::StrayFeed);
        }
    }
    co_await WalkInAsync(held, paid);
}

// Walks her in and settles the price. The join step below is handed to the acquisition flow, which
// runs it during its sequence; what it took comes back through shared values, so a sequence that
// fails afterwards can be undone. Both arguments are copies, so the coroutine does not depend on
// the window that started it.
Task<> StrayFeedWindow::WalkInAsync(HeldSave held, Payment paid) {
    PlayerSaveData* save = held.Find();
    if (!save || !HasArrivedCat(*save)) co_return;
    // Read now, while the porch still holds her: the join step needs it as it empties the porch.
    const bool wasStrayFeedCat = IsStrayFeedCat(save->StrayFeed().ArrivedCatId);
    CatSaveRecord record = BuildArrivedCatSaveData(save->StrayFeed());
    // Copied out because the record is moved into the flow, while the id is still needed for the
    // check and the logs.
    const int catId = record.CatId;

    // What the porch held, and the gems taken, once she has joined the town.
    const auto taken = std::make_shared<std::optional<StrayArrival>>();
    // Shared because the join step is a copy held by the flow: plain captures would change in that
    // copy and not be seen here.
    const auto gems = std::make_shared<std::optional<GemSpend>>();
    const auto isUnpaid = std::make_shared<bool>(false);
    // Takes everything in one go, without a wait in between. Each refusal returns before the porch
    // is changed, so a false result leaves her where she was, with no gems taken.
    const auto join = [held, paid, catId, wasStrayFeedCat, taken, gems, isUnpaid] {
        PlayerSaveData* joined = held.Find();
        if (!joined) return false;
        const auto arrival = StrayFeedLogic::FindArrival(*joined);
        // The porch may have changed since the walk-in was asked for, and another stray must not
        // be used up in her place.
        if (!arrival || arrival->CatId != catId) return false;
        // Her own paid mark outranks the way of payment asked for: if she has been paid for in the
        // meantime, no gems are taken.
        if (paid == Payment::Gems && !arrival->IsPaid) {
            GemSpend spent;
            if (!TakeGems(*joined, spent)) {
                *isUnpaid = true;
                return false;
            }
            *gems = spent;
        }
        // Comes after the gems, because a failed payment must still find her at the porch.
        GameLogic::StrayFeed().ResolveArrival(*joined, wasStrayFeedCat);
        *taken = arrival;
        // She is the player's from here on, whatever the walk-in, the naming and the welcome meet.
        if (SaveDataController* controller = SaveDataController::Find()) controller->RequestDurableSave();
        return true;
    };
    const auto acquisition = SceneServices::TryGet<ICatAcquisitionFlow>();
    const bool isAdopted =
        acquisition && co_await acquisition->BeginResultAdoptionSequenceAsync(std::move(record), join);
    // Looked up again, since the pointer from before the wait may no longer be valid.
    save = held.Find();
    if (!save) {
        // A sign-out, a restore or a start-over: what she took stays in her own save, and the next one is not touched.
        if (!isAdopted)
            Log::Warning("[StrayFeedWindow] 길냥이의 세이브가 바뀌어 아무것도 되돌리지 않습니다. catId={}", catId);
        co_return;
    }
    if (!isAdopted) {
        Log::Warning("[StrayFeedWindow] 입양 연출을 시작하지 못해 길냥이를 그대로 둡니다. catId={}", catId);
        // Filled just when the join step went through and the sequence failed after it. Otherwise
        // nothing left the porch and nothing has to be returned.
        if (*taken) GiveBack(*save, *gems, **taken);
        // Lack of gems is answered with the gem shop. The porch is told here directly, as
        // KeepArrivedCat would add a notice about room or the gate.
        if (*isUnpaid) {
            if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->NotifyArrivalAdoptionFailed();
            co_return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
        }
        KeepArrivedCat(*save);
    }
    // Reached after an adoption and after a walk-in that was undone, as either may have changed
    // what there is to notify about.
    RescheduleLocalNotifications();
}

// The record of the spending is filled on success alone. It is kept so that GiveBack can return
// exactly what was taken.
bool StrayFeedWindow::TakeGems(PlayerSaveData& save, GemSpend& gems) {
    const auto spent = GameLogic::Reward().SpendGems(save, AdoptGemPrice, GameItemSource::CatAdoption);
    if (spent) gems = *spent;
    return spent.has_value();
}

// Undoes the join step: the stray goes back first, then the gems if some were taken. One request
// then puts both on the disk. A paid stray has no gem record, so just she is returned.
void StrayFeedWindow::GiveBack(PlayerSaveData& save, const std::optional<GemSpend>& gems, const StrayArrival& arrival) {
    // She waits at the porch as she came, still paid for when her ad or ticket had been spent.
    GameLogic::StrayFeed().ReturnArrival(save, arrival);
    if (gems) GameLogic::Reward().GiveBackGems(save, *gems, GameItemSource::CatAdoption);
    if (SaveDataController* controller = SaveDataController::Find()) controller->RequestDurableSave();
}

// Leaves the save as it is: the porch learns that the adoption failed, and the player why she
// still waits.
void StrayFeedWindow::KeepArrivedCat(PlayerSaveData& save) {
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->NotifyArrivalAdoptionFailed();
    SayWhyStrayWaits(save);
}

Task<> StrayFeedWindow::HandleReleaseAsync() {
    const HeldSave held = HeldSave::Current();
    PlayerSaveData* save = held.Find();
    // Comes before the flag is set and the guard is made, so a tap refused here does not clear the
    // flag of the action that is running.
    if (_isActionRunning || !save || save->StrayFeed().State != StrayFeedState::Arrived) co_return;
    _isActionRunning = true;
    const Handle<StrayFeedWindow> self(this);
    const ScopeGuard ended([self] {
        if (self) self->_isActionRunning = false;
    });
    co_await NextFrame();
    // Window and save may both have gone during the frame's wait, so they are checked before she
    // is let go.
    if (!self || !(save = held.Find())) co_return;
    // False marks no stray-feed cat as gained; WalkInAsync passes the cat's real source at this
    // place.
    GameLogic::StrayFeed().ResolveArrival(*save, false);
    RescheduleLocalNotifications();
    self->Refresh();
}

void StrayFeedWindow::OnPickUpCatCellClicked() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!UIManager::HasInstance() || !save) return;
    const int catId = GameLogic::StrayFeed().GetCurrentPickupCatId(*save);
    // An id below 1 means that there is no current cat, and a tap on the cell then does nothing.
    if (catId >= 1) PreviewWindow::OpenJustPreviewAsync({GameItemType::Cat, 1, catId}, true).Forget();
}

// Called after feed is placed, time is skipped, or a stray joins or is let go, so the planned
// notifications follow the porch's new state.
void StrayFeedWindow::RescheduleLocalNotifications() {
    if (LocalNotificationManager::HasInstance()) LocalNotificationManager::Instance()->RegisterLocalNotifications();
}

}  // namespace qm
