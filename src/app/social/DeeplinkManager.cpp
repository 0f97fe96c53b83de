/*
 * Keeps one pending link and tries to follow it both when a link arrives and when the main window
 * is shown, so either may come first. Following means parsing the link, asking the resolver what
 * the player's state allows, and raising OnReferralOffered for an invitation. Other outcomes end
 * without an event.
 */
#include "app/social/DeeplinkManager.h"

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/social/Deeplink.h"
#include "logic/social/InviteLogic.h"
#include "platform/Ports.h"
#include "platform/Shell.h"
#include "ui/stack/UIManager.h"

namespace qm::DeeplinkManager {
namespace {

struct LinkState {
    std::string PendingUrl;
    std::string AbsorbedColdStartUrl;
    Event<const std::string&> OnReferralOffered;
};

ProcessState<LinkState> state;

std::string OwnUserId() {
    const auto auth = IAuthSession::Find();
    return auth ? auth->UserId() : "";
}

// Takes the URL by value because the coroutine suspends, and a caller's string may be gone when it
// resumes.
Task<> ConsumeAsync(std::string url) {
    const auto link = DeeplinkParser::TryParse(url);
    if (!link) co_return Log::Warning("[DeeplinkManager] 딥링크 URL을 해석하지 못했습니다. url={}", url);

    const InviteLogic& invite = GameLogic::Invite();
    const auto decision = DeeplinkRouteResolver::Resolve(*link, invite.IsUnlocked(), invite.HasReferred(), OwnUserId());
    if (decision.Handling != DeeplinkHandling::PrefillInviteReferral) co_return;
    // The stack is still busy showing the main window.
    co_await NextFrame();
    OnReferralOffered().Raise(decision.ReferrerUid);
}

void TryConsumePending() {
    const bool isReady = UIManager::IsTopWindow(WindowIds::Main);
    // The link is taken out before it is followed, so a later showing of the main window doesn't
    // follow it again.
    if (isReady && !state->PendingUrl.empty()) ConsumeAsync(std::exchange(state->PendingUrl, {})).Forget();
}

void HandleWindowShown(const std::string& windowId) {
    if (windowId == WindowIds::Main) TryConsumePending();
}

void WireReceivers() {
    Ports::Get<IShell>().OnLinkActivated.Subscribe(Enqueue);
    if (!UIManager::HasInstance()) {
        return Log::Warning("[DeeplinkManager] UIManager가 없어 딥링크 소비 시점을 배선하지 못했습니다.");
    }
    UIManager::Instance()->OnWindowShown.Subscribe(HandleWindowShown);
}

void AbsorbColdStartUrl() {
    const std::string url = Ports::Get<IShell>().LaunchLink();
    // A later boot in the same process that reads the same launch link finds it equal to the
    // stored one and skips it.
    if (std::exchange(state->AbsorbedColdStartUrl, url) != url) Enqueue(url);
}

}  // namespace

Event<const std::string&>& OnReferralOffered() {
    return state->OnReferralOffered;
}

void Initialize() {
    WireReceivers();
    AbsorbColdStartUrl();
}

void Enqueue(const std::string& url) {
    if (IsBlank(url)) return;
    state->PendingUrl = url;
    TryConsumePending();
}

}  // namespace qm::DeeplinkManager
