/*
 * Plays the part of an ad service by raising the events of a kind after a turn of the main thread.
 * A loaded ad waits in the slot of its kind until `Show` takes it out. `Outcome`, `Presenter` and
 * `_isShowing` then decide whether the show fails or goes through displayed, revenue paid, a
 * possible reward and hidden, in that order.
 */
#include "platform/desktop/phone/DesktopAdMediation.h"

#include "core/async/Workers.h"
#include "platform/Device.h"
#include "platform/Environment.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(IAdMediation, DesktopAdMediation);

namespace {

Task<> NextTurn() {
    const TaskSource<> turn;
    MainThread::Post([turn] { turn.SetResult(); });
    return turn.GetTask();
}

AdInfo StandInAd(AdKind kind, std::string unitId) {
    // Indexed by the value of `AdKind`, so the order here must follow that enum.
    constexpr const char* formats[] = {"REWARDED", "INTER", "APPOPEN", "BANNER"};
    return {.Format = formats[static_cast<int>(kind)],
            .NetworkName = "StandIn",
            .UnitId = std::move(unitId),
            .CreativeId = kind == AdKind::Banner ? "quiet-strip" : "cat-card"};
}

}  // namespace

DesktopAdMediation& DesktopAdMediation::Current() {
    return Ports::GetAs<IAdMediation, DesktopAdMediation>();
}

DesktopAdMediation::DesktopAdMediation() {
    // A `Card` outcome without a `Presenter` makes each show fail; this one needs no presenter.
    if (Environment::Current().IsHeadless) Outcome = AdOutcome::Complete;
}

void DesktopAdMediation::Initialize() {
    InitializeAsync().Forget();
}

void DesktopAdMediation::Load(AdKind kind, const std::string& unitId) {
    LoadAsync(kind, unitId).Forget();
}

bool DesktopAdMediation::IsReady(AdKind kind) const {
    const auto slot = _slots.find(kind);
    return slot != _slots.end() && slot->second.LoadedAd;
}

void DesktopAdMediation::Show(AdKind kind) {
    // The ad leaves its slot before the task begins, so `IsReady` turns false at once, a second
    // `Show` cannot use the same ad, and a failed show spends it too.
    ShowAsync(kind, std::exchange(_slots[kind].LoadedAd, std::nullopt)).Forget();
}

void DesktopAdMediation::CreateBanner(const std::string& unitId, Color) {
    LoadAsync(AdKind::Banner, unitId).Forget();
}

void DesktopAdMediation::SetBannerVisible(bool isVisible) {
    if (std::exchange(_isBannerVisible, isVisible) != isVisible) OnBannerVisibilityChanged.Raise(isVisible);
}

Task<> DesktopAdMediation::InitializeAsync() {
    co_await NextTurn();
    OnInitialized.Raise();
}

Task<> DesktopAdMediation::LoadAsync(AdKind kind, std::string unitId) {
    co_await NextTurn();
    Slot& slot = _slots[kind];
    // Being offline wins over `LoadError`. A failed load leaves an ad that was loaded earlier in
    // its slot.
    if (const auto error = Ports::Get<IDevice>().IsOnline() ? LoadError : AdErrorCode::NoNetwork) {
        co_return slot.Events.OnLoadFailed.Raise(*error);
    }
    const AdInfo ad = StandInAd(kind, std::move(unitId));
    slot.LoadedAd = ad;
    slot.Events.OnLoaded.Raise(ad);
}

Task<> DesktopAdMediation::ShowAsync(AdKind kind, std::optional<AdInfo> ad) {
    co_await NextTurn();
    const AdEvents& events = Events(kind);
    if (const auto error = ShowError(ad.has_value())) {
        co_return events.OnDisplayFailed.Raise(*error, ad.value_or(StandInAd(kind, "")));
    }

    _isShowing = true;
    events.OnDisplayed.Raise(*ad);
    events.OnRevenuePaid.Raise(*ad);
    // With `Close` this stays false: the ad is displayed and hidden, but gives no reward.
    bool isWatched = Outcome == AdOutcome::Complete;
    try {
        // Cancellation leaves `isWatched` false, so the ad still gets its hidden event but no
        // reward.
        if (Outcome == AdOutcome::Card) isWatched = co_await Presenter(kind);
    } catch (const CancelledError&) {
        // A card that is taken away counts as closed.
    }
    _isShowing = false;
    if (isWatched && kind == AdKind::Rewarded) events.OnRewardReceived.Raise(*ad);
    events.OnHidden.Raise(*ad);
}

std::optional<int> DesktopAdMediation::ShowError(bool isLoaded) const {
    // Tested first, so a second show reports the ad on screen even when it has a loaded ad of its
    // own.
    if (_isShowing) return AdErrorCode::FullscreenAdAlreadyShowing;
    const bool canShow = isLoaded && Outcome != AdOutcome::Fail && (Outcome != AdOutcome::Card || Presenter);
    return canShow ? std::nullopt : std::optional(AdErrorCode::FullscreenAdNotReady);
}

}  // namespace qm
