/*
 * Keeps a button's parts in step with whether an ad is loaded or a skip ticket is held. While the
 * component is enabled, ad and save changes both lead to Refresh, which reads the current state
 * anew and switches the parts. Enabling also asks for an ad when there is neither an ad nor a
 * ticket.
 */
#include "ui/widgets/AdReadyButton.h"

#include "app/ads/AdManager.h"
#include "data/savedata/SaveDataController.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(AdReadyButton);

void AdReadyButton::Bind(Fields& fields) {
    fields.Value("_adType", _adType);
    fields.Value("_canUseAdCoupon", _canUseAdCoupon);
    fields.Optional("_adReadyContent", _adReadyContent);
    fields.Optional("_notReadyContainer", _notReadyContainer);
    fields.Optional("_normalAdMarkObject", _normalAdMarkObject);
    fields.Optional("_adCouponContent", _adCouponContent);
    fields.Optional("_adCouponCountText", _adCouponCountText);
}

void AdReadyButton::OnEnable() {
    const auto ads = AdManager::Instance();
    if (!ads) return;
    const bool isInterstitial = _adType == AdReadyType::Interstitial;
    const auto refresh = [this] { Refresh(); };
    // Watching starts before the load request below, so a change that the request brings about is
    // not missed.
    _adWatch = (isInterstitial ? ads->OnInterstitialAdReadyChanged : ads->OnRewardedAdReadyChanged).Watch(refresh);
    if (SaveDataNotifier* save = SaveDataController::Notifier(); save && SupportsAdSkipTicket()) {
        _saveWatch = save->OnChanged.Watch(refresh);
    }
    // A ticket counts as ready too, so no ad is requested while one can be used.
    if (Refresh() == DisplayState::Ready) return;
    isInterstitial ? ads->RequestLoadInterstitialAd() : ads->RequestLoadRewardedAd();
}

// The watches call back into this object, so they must not outlast its enabled time.
void AdReadyButton::OnDisable() {
    _adWatch.Run();
    _saveWatch.Run();
}

int AdReadyButton::GetAvailableAdSkipTicketCount() const {
    return SupportsAdSkipTicket() ? AdManager::GetAdSkipTicketCount() : 0;
}

AdReadyButton::DisplayState AdReadyButton::EvaluateDisplayState(bool hasCoupon) const {
    // A ticket decides before the ad manager is consulted, so the button can be ready with no ad
    // loaded.
    if (hasCoupon) return DisplayState::Ready;
    if (!AdManager::HasInstance()) return DisplayState::NotReady;
    const auto ads = AdManager::Instance();
    const bool isLoaded =
        _adType == AdReadyType::Interstitial ? ads->IsInterstitialAdReady() : ads->IsRewardedAdReady();
    return isLoaded ? DisplayState::Ready : DisplayState::NotReady;
}

// With 3 tickets the ready and coupon parts are on and the count reads "x3", while the ad mark and
// the not-ready part are off.
AdReadyButton::DisplayState AdReadyButton::Refresh() {
    const int tickets = GetAvailableAdSkipTicketCount();
    const DisplayState state = EvaluateDisplayState(tickets > 0);
    const bool isReady = state == DisplayState::Ready;
    SetActive(_adReadyContent, isReady);
    SetActive(_notReadyContainer, !isReady);
    SetActive(_normalAdMarkObject, isReady && tickets <= 0);
    SetActive(_adCouponContent, tickets > 0);
    if (_adCouponCountText && tickets > 0) _adCouponCountText->SetText(fmt::format("x{}", tickets));
    return state;
}

}  // namespace qm
