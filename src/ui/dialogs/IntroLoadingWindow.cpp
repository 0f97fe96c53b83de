/*
 * Eases a bar and its percentage towards the boot progress, which may jump. Showing the window
 * starts the bar at zero, and each visible frame then moves it on. Waiters poll the displayed
 * value, not the real one, so they end when the player sees a full bar.
 */
#include "ui/dialogs/IntroLoadingWindow.h"

#include <algorithm>

#include "app/boot/BootProgressTracker.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/account/AuthSession.h"

namespace qm {

QM_COMPONENT(IntroLoadingWindow);

void IntroLoadingWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_progressSlider", _progressSlider);
    fields.Required("_progressText", _progressText);
    fields.Required("_uidText", _uidText);
}

void IntroLoadingWindow::OnShow() {
    ShowProgress(0);
    RefreshUid();
}

void IntroLoadingWindow::Update() {
    if (!IsVisible()) return;
    RefreshUid();
    const float target = Clamp01(BootProgressTracker::Progress());
    if (_displayedProgress >= target) return;
    // At 2 per second an empty bar needs at least half a second to fill, and it stops exactly on
    // the target.
    ShowProgress(std::min(target, _displayedProgress + FillSpeedPerSecond * Time::UnscaledDelta()));
}

Task<> IntroLoadingWindow::WaitForProgressFilledAsync(Seconds timeoutSeconds) {
    for (float elapsed = 0; !IsProgressFilled() && elapsed < timeoutSeconds; elapsed += Time::UnscaledDelta()) {
        co_await NextFrame();
    }
}

void IntroLoadingWindow::ShowProgress(float progress) {
    _displayedProgress = progress;
    _progressSlider->SetValue(progress);
    // The cast truncates, so 0.999 counts as filled but still reads 99%.
    _progressText->SetText(fmt::format("{}%", static_cast<int>(progress * 100)));
}

void IntroLoadingWindow::RefreshUid() {
    const auto auth = IAuthSession::Find();
    const std::string uid = auth && auth->IsSignedIn() ? auth->UserId() : "";
    if (uid != _uidText->Text()) _uidText->SetText(uid);
}

}  // namespace qm
