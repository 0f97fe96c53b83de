#include "app/phone/PhoneScreen.h"

#include "app/phone/AccountChooserCard.h"
#include "core/time/Clock.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/templates/Template.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "framework/core/PermissionService.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/phone/DesktopAdMediation.h"
#include "platform/desktop/phone/DesktopNotificationCenter.h"
#include "platform/desktop/phone/DesktopShell.h"
#include "platform/desktop/phone/DesktopStoreReview.h"
#include "platform/localcloud/LocalSignIn.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"

namespace qm {

QM_COMPONENT(PhoneScreen);

namespace {

constexpr Seconds NoticeSlide{0.3f};
constexpr Seconds NoticeStay{3};
constexpr float NoticeHiddenY = 340;
constexpr float NoticeShownY = -24;
/// How long the town shows, with nothing over it and nothing moving in or out, before the review card comes.
constexpr Seconds ReviewCardTownSettle{1.2f};

ProcessState<std::optional<CardAnswer>> automaticAnswer;
ProcessState<bool> isAnswerScripted;

void Install() {
    if (Environment::Current().IsHeadless && !*isAnswerScripted) *automaticAnswer = CardAnswer::Accepted;
    Template::Load("Phone/PhoneScreen")->Instantiate();
}

}  // namespace

QM_FRAME_SYSTEM(BeforeFirstScene, Install, -1);

void PhoneScreen::SetAutomaticAnswer(std::optional<CardAnswer> answer) {
    *automaticAnswer = answer;
    *isAnswerScripted = true;
}

bool PhoneScreen::IsCardShowing() {
    return HasInstance() && Instance()->_cards->ChildCount() > 0;
}

void PhoneScreen::Bind(Fields& fields) {
    MonoSingleton::Bind(fields);
    fields.Required("_cards", _cards);
    fields.Required("_banner", _banner);
    fields.Required("_notice", _notice);
    fields.Required("_noticeTitle", _noticeTitle);
    fields.Required("_noticeText", _noticeText);
}

void PhoneScreen::OnAwake() {
    const Handle<PhoneScreen> self = this;
    // A test may have scripted these two before the boot.
    if (auto& presenter = DesktopConsentPlatform::Current().Presenter; !presenter) {
        presenter = [self](std::optional<bool> earlier) { return self->AskConsentAsync(earlier); };
    }
    if (auto& prompt = DesktopPermissions::Current().Prompt; !prompt) {
        prompt = [self](std::string permission) { return self->AskPermissionAsync(std::move(permission)); };
    }
    auto& chooser = LocalSignIn::Current().Chooser;
    chooser = [self, unseen = chooser](std::vector<std::string> names) {
        if (!*automaticAnswer) return self->OpenCard("AccountChooserCard").As<AccountChooserCard>()->ChooseAsync(names);
        return *automaticAnswer == CardAnswer::Accepted ? unseen(names) : TaskFromResult(std::optional<std::string>());
    };
    DesktopAdMediation::Current().Presenter = [self](AdKind kind) { return self->ShowAdAsync(kind); };
    DesktopAdMediation::Current().OnBannerVisibilityChanged.Subscribe(this, &PhoneScreen::ShowBanner);
    DesktopShell::Current().OnShared.Subscribe(this, &PhoneScreen::ReturnFromShareSheet);
    DesktopStoreReview::Current().OnLaunched.Subscribe(this, [this] {
        if (!_reviewRoutine.IsRunning()) _reviewRoutine = AskForReviewOnceTheTownSettles();
    });
    // A phone shows a notification when it falls due, the game closed or not. One that fell due before this run
    // began was the phone's to show while the game was away: it does not slide in over the first cards the game
    // opens, such as the week's result that the same notice speaks of.
    _runStartLocal = Clock::Now();
    DesktopNotificationCenter::Current().OnDelivered.Subscribe(this, [this](const DeviceNotification& notification) {
        if (notification.FireTimeLocal >= _runStartLocal) Announce({notification.Title, notification.Text});
    });
}

void PhoneScreen::Update() {
    DesktopNotificationCenter::Current().DeliverDue();
}

Handle<PhoneCard> PhoneScreen::OpenCard(std::string_view name) {
    return Template::Load(fmt::format("Phone/{}", name))->Instantiate<PhoneCard>(_cards);
}

Task<CardAnswer> PhoneScreen::AskAsync(std::string cardName) {
    return *automaticAnswer ? TaskFromResult(**automaticAnswer) : OpenCard(cardName)->Answer();
}

Task<bool> PhoneScreen::ShowAdAsync(AdKind kind) {
    const auto card = OpenCard("AdCard").As<AdCard>();
    card->SetRewarded(kind == AdKind::Rewarded);
    co_return co_await card->Answer() == CardAnswer::Accepted;
}

Task<bool> PhoneScreen::AskConsentAsync(std::optional<bool> earlierAnswer) {
    // Only a player who has answered before may leave the form as it is.
    const CardAnswer answer = co_await AskAsync(earlierAnswer ? "PrivacyOptionsCard" : "ConsentCard");
    co_return answer == CardAnswer::Dismissed ? earlierAnswer.value_or(false) : answer == CardAnswer::Accepted;
}

Task<PermissionAnswer> PhoneScreen::AskPermissionAsync(std::string permission) {
    const CardAnswer answer =
        co_await AskAsync(permission == PostNotificationsPermission ? "NotificationsCard" : "FilesCard");
    if (answer == CardAnswer::Accepted) co_return PermissionAnswer::Granted;
    co_return answer == CardAnswer::Declined ? PermissionAnswer::DeniedForGood : PermissionAnswer::Denied;
}

bool PhoneScreen::IsTownInView() {
    return UIManager::IsTopWindow(WindowIds::Main) && !UIManager::Instance()->IsNavigating() && !IsCardShowing();
}

Routine PhoneScreen::AskForReviewOnceTheTownSettles() {
    // A phone's store puts its card over a game that has settled, never over a window that is still closing.
    for (float inView = 0; inView < ReviewCardTownSettle;) {
        co_await NextFrame();
        inView = IsTownInView() ? inView + Time::UnscaledDelta() : 0;
    }
    co_await AskAsync("ReviewCard");
}

void PhoneScreen::ShowBanner(bool isVisible) {
    _banner->SetActive(isVisible);
    BannerAdSpacerConfig::SetBannerHeight(isVisible ? _banner->GetComponent<UIRect>()->Size().y : 0);
}

Routine PhoneScreen::ReturnFromShareSheet() {
    co_await NextFrame();
    // The game takes being left and returned to as the sign that something was shared.
    Application::SetFocused(false);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::SetFocused(true);
    Announce({Localize("Phone/Share/Title"), Localize("Phone/Share/Copied")});
}

void PhoneScreen::Announce(Notice notice) {
    _waitingNotices.push_back(std::move(notice));
    if (!_noticeRoutine.IsRunning()) _noticeRoutine = ShowNotices();
}

Routine PhoneScreen::ShowNotices() {
    _notice->SetActive(true);
    for (; !_waitingNotices.empty(); _waitingNotices.pop_front()) {
        _noticeTitle->SetText(_waitingNotices.front().Title);
        _noticeText->SetText(_waitingNotices.front().Text);
        co_await Tween::Sequence(this)
            .Append(Tween::AnchoredMoveY(_notice, NoticeShownY, NoticeSlide).SetEase(Easing::OutBack))
            .AppendInterval(NoticeStay)
            .Append(Tween::AnchoredMoveY(_notice, NoticeHiddenY, NoticeSlide).SetEase(Easing::InQuad))
            .SetUnscaled();
    }
    _notice->SetActive(false);
}

}  // namespace qm
