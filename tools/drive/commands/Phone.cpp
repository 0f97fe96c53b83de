// What a phone would do around the game: ads, prompts, links, notifications and the debug panel.

#include <algorithm>

#include "app/ads/AdManager.h"
#include "app/phone/PhoneScreen.h"
#include "app/sound/SoundManager.h"
#include "drive/Script.h"
#include "drive/commands/GameCloud.h"
#include "engine/debug/DesktopDebugPanel.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/phone/DesktopAdMediation.h"
#include "platform/desktop/phone/DesktopNotificationCenter.h"
#include "platform/desktop/phone/DesktopShell.h"

namespace qm {
namespace {

// Sets how the desktop's versions of a phone's services behave, and reads back what the game did
// with them. The ads, prompts and consent commands only store a setting, which matters when the
// game next asks for that service, so a script gives them beforehand; link and debug act at once.
// The conditions look at the present state without waiting, and several also return the value they
// saw.
void Ads(Driver&, const Arguments& arguments) {
    // Choice gives the position of the word, which is cast as it is, so the words must stay in the
    // order of AdOutcome's values.
    DesktopAdMediation::Current().Outcome =
        static_cast<AdOutcome>(arguments.Choice(0, {"card", "complete", "close", "fail"}));
}
QM_COMMAND("ads", "complete|close|fail|card: how full-screen ads end from now on; 'card' shows them", Ads);

void Prompts(Driver&, const Arguments& arguments) {
    // In the order of the words below. The empty entry belongs to "card": no automatic answer, so
    // the prompt is left to be answered on its card.
    constexpr std::optional<CardAnswer> answers[] = {CardAnswer::Accepted, CardAnswer::Declined, std::nullopt};
    PhoneScreen::SetAutomaticAnswer(answers[arguments.Choice(0, {"accept", "decline", "card"})]);
}
QM_COMMAND("prompts", "accept|decline|card: the answer to the consent form and to permission prompts", Prompts);

void SetConsentRegion(Driver&, const Arguments& arguments) {
    // The position serves as the flag: "free" is 0, hence false, and "regulated" is 1, hence true.
    DesktopConsentPlatform::Current().IsRegulatedRegion = arguments.Choice(0, {"free", "regulated"});
}
QM_COMMAND("set consent-region", "free|regulated: whether the game must ask for consent", SetConsentRegion);

void Link(Driver&, const Arguments& arguments) {
    DesktopShell::Current().OnLinkActivated.Raise(ResolvePlayerUids(arguments.Text(0)));
}
QM_COMMAND("link", "URL: open the running game through a link; @bob stands for bob's uid", Link);

void Debug(Driver&, const Arguments& arguments) {
    DesktopDebugPanel& panel = DesktopDebugPanel::Current();
    if (arguments.Count() == 0) return panel.Open();
    const auto option = std::ranges::find(panel.Options(), arguments.Text(0), &DebugOption::Name);
    if (option == panel.Options().end()) throw ScriptError("there is no debug option " + arguments.Text(0));
    // An option with a Run is an action and any number given is ignored; one without takes the
    // number, which is then required.
    option->Run ? option->Run() : option->Set(arguments.Integer(1));
}
QM_COMMAND("debug", "[OPTION [NUMBER]]: open the debug panel, or use one of its options", Debug);

Finding IsAdReady(Driver&, const Arguments&) {
    // The instance is checked first, so a script may ask before the ad manager exists and simply
    // hear no.
    return AdManager::HasInstance() && AdManager::Instance()->IsRewardedAdReady();
}
QM_CONDITION("ad-ready", "(a rewarded ad is loaded)", IsAdReady);

Finding IsMusicPlaying(Driver&, const Arguments& arguments) {
    // Also answers while there is no sound manager yet, without touching the instance.
    const std::string key = SoundManager::HasInstance() ? SoundManager::Instance()->CurrentBgmKey() : "";
    return {key == arguments.Text(0), key};
}
QM_CONDITION("music", "KEY: it is playing", IsMusicPlaying);

Finding IsNotificationScheduled(Driver&, const Arguments& arguments) {
    return DesktopNotificationCenter::Current().Scheduled().contains(arguments.Integer(0));
}
QM_CONDITION("notification", "ID: it is scheduled", IsNotificationScheduled);

Finding WasOpened(Driver&, const Arguments& arguments) {
    const auto& urls = DesktopShell::Current().OpenedUrls();
    // The list is checked first because back() on an empty one is undefined.
    const std::string last = urls.empty() ? "" : urls.back();
    // Only the latest link counts, and its beginning is enough, so a script can leave out an
    // ending that varies.
    return {last.starts_with(arguments.Text(0)), last};
}
QM_CONDITION("opened", "URL: the last link that the game opened begins so", WasOpened);

Finding IsOnClipboard(Driver&, const Arguments& arguments) {
    const std::string& text = DesktopShell::Current().Clipboard();
    // A part is enough, wherever it stands in the copied text, but upper and lower case must
    // match.
    return {text.find(arguments.Rest()) != std::string::npos, text};
}
QM_CONDITION("clipboard", "TEXT: what the game last copied contains it", IsOnClipboard);

}  // namespace
}  // namespace qm
