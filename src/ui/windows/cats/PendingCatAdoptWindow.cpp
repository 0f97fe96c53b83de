/*
 * Shows the cat that PendingCatAdoptSession still holds and grants it for a rewarded ad or, when
 * no ad is ready, for gems. The candidate is resolved when the window shows and again on each
 * payment tap, because the session or the save may have moved on in between. Both payments meet in
 * CompleteAdoption, which brings a missing cat back or grants a new one, then clears the session
 * and removes the window. While a payment runs, a processing flag locks the buttons and stops the
 * periodic check for an ad.
 */
#include "ui/windows/cats/PendingCatAdoptWindow.h"

#include <algorithm>
#include <array>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/ads/AdManager.h"
#include "core/Log.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "logic/ads/PurchaseAdSkipTicketOfferLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/UserTextLabel.h"
#include "ui/windows/result/LevelClearRewards.h"

namespace qm {

QM_COMPONENT(PendingCatAdoptWindow);

namespace {

// In unscaled seconds. An ad that becomes ready, or stops being ready, while the window is open
// swaps the pay buttons after about this long.
constexpr float AdAvailabilityRefreshIntervalSeconds = 1;

/// What the window says of the waiting cat, and the pose that goes with it.
struct Phrase {
    const char* TitleTerm;
    const char* Animation;
};

// The session's phrase index picks the entry, so the order matters. An entry missing against
// PhraseCount would still compile and leave null strings.
constexpr std::array<Phrase, PendingCatAdoptSession::PhraseCount> Phrases{{
    {"UI/PendingCatAdopt/Title1", "behavior@stand_loop"},
    {"UI/PendingCatAdopt/Title2", "behavior@struggle_loop"},
    {"UI/PendingCatAdopt/Title3", "behavior@loaf_loop"},
    {"UI/PendingCatAdopt/Title4", "behavior@curl_up_1_loop"},
}};

// Looks the target up in the save again rather than using the record the window drew, as the queue
// of missing cats may have changed during the payment. The rescue is reported only once it has
// succeeded.
void CompleteRescue() {
    const auto cat = PendingCatAdoptSession::TryResolveRescueTarget(CurrentSave());
    if (cat && CatBusUiUtil::TryRescueMissingCat(cat->CatInstanceId)) return LevelClearRewards::ReportCatRescue();
    Log::Error("[PendingCatAdoptWindow] 지불 후 재회 실패 — 보류 중 실종 대기열이 바뀌었습니다.");
}

}  // namespace

void PendingCatAdoptWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_titleText", _titleText);
    fields.Required("_newCatText", _newCatText);
    fields.Required("_cat", _cat);
    fields.Required("_adoptGuaranteedButton", _adoptGuaranteedButton);
    fields.Required("_adoptGuaranteedGemButton", _adoptGuaranteedGemButton);
    fields.Required("_adoptGuaranteedGemCostText", _adoptGuaranteedGemCostText);
    fields.Required("_leaveButton", _leaveButton);
}

void PendingCatAdoptWindow::OnInitialize() {
    _adoptGuaranteedGemCostText->SetText(fmt::format("x{}", GemPrice));
    _adoptGuaranteedButton->OnClick.Subscribe(this, &PendingCatAdoptWindow::OnAdoptGuaranteedButtonClicked);
    _adoptGuaranteedGemButton->OnClick.Subscribe(this, &PendingCatAdoptWindow::OnAdoptGuaranteedGemButtonClicked);
    _leaveButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
}

// Unlocking here matters because a completed adoption closes the window with its buttons still
// locked.
void PendingCatAdoptWindow::OnShow() {
    _adAvailabilityRefreshElapsed = 0;
    SetProcessing(false);
    if (!TryResolveCandidate()) return;
    ShowCandidate();
    RefreshAdoptButtons();
}

// Skipped during a payment, so that the buttons are not swapped under it. Unscaled time keeps the
// check running when the game's time scale is zero.
void PendingCatAdoptWindow::Update() {
    if (!IsVisible() || _isProcessing) return;
    _adAvailabilityRefreshElapsed += Time::UnscaledDelta();
    if (_adAvailabilityRefreshElapsed < AdAvailabilityRefreshIntervalSeconds) return;
    _adAvailabilityRefreshElapsed = 0;
    RefreshAdoptButtons();
}

bool PendingCatAdoptWindow::TryResolveCandidate() {
    // A rescue that is no longer possible withdraws the offer.
    _rescueCat =
        PendingCatAdoptSession::IsRescue() ? PendingCatAdoptSession::TryResolveRescueTarget(CurrentSave()) : nullptr;
    // Asked after the rescue lookup, because that lookup can withdraw the offer.
    if (PendingCatAdoptSession::HasCandidate()) return true;
    UIManager::Instance()->RemoveWindow(WindowId()).Forget();
    return false;
}

void PendingCatAdoptWindow::ShowCandidate() {
    const int catId = PendingCatAdoptSession::CatId();
    // A rescued cat wears the bus uniform on its own saved body shape and tail length. A new cat
    // has no record yet, so its id alone decides its looks.
    const bool isDressed = _rescueCat ? _cat->ApplySkin(catId, CatBusUiUtil::BusUniformSkinIds, _rescueCat->BodyShape,
                                                        _rescueCat->TailLength)
                                      : _cat->ApplySkin(catId);
    SetActive(_cat, isDressed);
    if (!isDressed) Log::Warning("[PendingCatAdoptWindow] Cat skin not found. catId={}", catId);

    // An index out of range still gives a phrase: -1 shows the first, and one past the end shows
    // the last.
    const Phrase& phrase = Phrases[std::clamp<int>(PendingCatAdoptSession::PhraseIndex(), 0, Phrases.size() - 1)];
    const std::string name = _rescueCat ? GetCatName(*_rescueCat) : GetCatName(catId);
    UserTextLabel::SetText(_titleText, Localize(phrase.TitleTerm, {{"CAT", name}}));
    _cat->PlayAnimation(0, phrase.Animation, true);
    _newCatText->SetTerm(_rescueCat ? "UI/Result/RescueQuestion" : "UI/Result/AdoptQuestion");
}

// Shows exactly one of the two pay buttons; a missing AdManager counts as no ad. The offer is
// tracked the first time an ad is available, be it on showing or at a later refresh, and not again
// until OnHide resets the flag.
void PendingCatAdoptWindow::RefreshAdoptButtons() {
    const bool hasAd = AdManager::HasInstance() && AdManager::Instance()->IsRewardAdAvailable();
    SetActive(_adoptGuaranteedButton, hasAd);
    SetActive(_adoptGuaranteedGemButton, !hasAd);
    if (!hasAd || _isAdoptAdOfferShown) return;
    _isAdoptAdOfferShown = true;
    Analytics::Track(AnalyticsEvents::AdOffer(CurrentSave().Level(), std::string(EnumName(AdEntryPoint::AdoptCat))));
}

void PendingCatAdoptWindow::SetProcessing(bool isProcessing) {
    _isProcessing = isProcessing;
    for (const auto& button : {_adoptGuaranteedButton, _adoptGuaranteedGemButton, _leaveButton}) {
        button->SetInteractable(!isProcessing);
    }
}

void PendingCatAdoptWindow::OnAdoptGuaranteedButtonClicked() {
    if (!TryResolveCandidate()) return;
    // Tested before the lock, so that this exit leaves the buttons usable.
    if (!AdManager::HasInstance()) return Log::Warning("[PendingCatAdoptWindow] AdManager is not available.");
    SetProcessing(true);
    const Handle self(this);
    const auto paid = [self, held = HeldSave::Current()] {
        // An ad watched for one player's save adopts nothing into the save that took its place.
        if (!held.IsCurrent()) return Log::Warning("[PendingCatAdoptWindow] The save changed during the ad.");
        // Requested before the handle is tested, so it does not depend on the window still being
        // there when the ad ends.
        GameLogic::PurchaseAdSkipTicketOffer().RequestRewardedAdOfferOnNextMainReturnFromResultWindow();
        if (self) self->CompleteAdoption();
    };
    // Unlocks the window for another try. If no ad is ready at this point, the refresh puts the
    // gem button in place of the ad button.
    const auto failed = [self](AdFailure) {
        if (!self) return;
        self->SetProcessing(false);
        AdManager::Instance()->RequestLoadRewardedAd();
        self->RefreshAdoptButtons();
    };
    AdManager::Instance()->ShowRewardAd(AdEntryPoint::AdoptCat, paid, failed);
}

void PendingCatAdoptWindow::OnAdoptGuaranteedGemButtonClicked() {
    if (!TryResolveCandidate()) return;
    // With 5 gems the shop opens and nothing is locked; with 6 the adoption goes ahead.
    if (GameItemLogic::TryGetOwnedAmount(CurrentSave(), GameItemType::Gem) < GemPrice)
        return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    SetProcessing(true);
    // The gems are taken last, so that a cat which is refused costs nothing.
    if (CompleteAdoption())
        GameLogic::Reward().SpendGameItem({GameItemType::Gem, GemPrice}, GameItemSource::CatAdoption);
}

// Both kinds of payment end here. When a new cat cannot be granted, the session is kept and the
// buttons are unlocked, so the player can try again.
bool PendingCatAdoptWindow::CompleteAdoption() {
    const int catId = PendingCatAdoptSession::CatId();
    if (_rescueCat) {
        CompleteRescue();
    } else if (GameLogic::Reward().EarnGameItem({GameItemType::Cat, 1, catId}, GameItemSource::ArrowLevelClear)) {
        LevelClearRewards::ReportCatRescue();
    } else {
        SetProcessing(false);
        Log::Error("[PendingCatAdoptWindow] Failed to enqueue pending cat reward. catId={}", catId);
        return false;
    }
    PendingCatAdoptSession::Clear();
    UIManager::Instance()->RemoveWindow(WindowId()).Forget();
    return true;
}

}  // namespace qm
