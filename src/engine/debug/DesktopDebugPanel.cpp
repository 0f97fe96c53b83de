/*
 * Keeps the desktop debug options and opens their view on a tap gesture. `WatchInput` runs in each
 * frame's input step and, in a development build with a screen, has `WatchForGesture` count the
 * taps. `Open` builds the view from the inline template unless `_view` still holds one; the view
 * reads the options through `Current`.
 */
#include "engine/debug/DesktopDebugPanel.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(IDebugPanel, DesktopDebugPanel);

namespace {

constexpr int TapsToOpen = 3;
constexpr double LongestTapInterval = 0.4;
constexpr float CornerShareOfWidth = 0.08f;

constexpr std::string_view ViewTemplate = R"(
    <Canvas order="32000" layer="UI"><DebugPanelView name="DebugPanelView" anchor="stretch"/></Canvas>)";

void WatchInput() {
    if (Application::IsDevelopmentBuild && !Environment::Current().IsHeadless) {
        DesktopDebugPanel::Current().WatchForGesture();
    }
}

}  // namespace

QM_FRAME_SYSTEM(Input, WatchInput);

DesktopDebugPanel& DesktopDebugPanel::Current() {
    return Ports::GetAs<IDebugPanel, DesktopDebugPanel>();
}

void DesktopDebugPanel::SetEnabled(bool isEnabled) {
    _isEnabled = isEnabled;
    if (!isEnabled) Close();
}

void DesktopDebugPanel::Open() {
    if (Application::IsDevelopmentBuild && _isEnabled && !_view) {
        _view = Template::Parse(ViewTemplate, "DebugPanel")->Instantiate();
    }
}

void DesktopDebugPanel::Close() {
    if (_view) _view->Destroy();
}

void DesktopDebugPanel::WatchForGesture() {
    const Vec2 screen = Screen::Size();
    const float corner = screen.x * CornerShareOfWidth;
    for (const Touch& touch : Input::Touches()) {
        if (touch.Phase != TouchPhase::Began) continue;
        if (Time::UnscaledNow() - std::exchange(_lastTapTime, Time::UnscaledNow()) > LongestTapInterval) _tapCount = 0;
        // On a screen 1000 wide the corner is 80 pixels square, and y counts up, so the top is the
        // high end. A tap elsewhere drops the count to 0.
        _tapCount = touch.Position.x < corner && touch.Position.y > screen.y - corner ? _tapCount + 1 : 0;
        // Equality, so that a fourth quick tap does not open the panel again.
        if (_tapCount == TapsToOpen) Open();
    }
}

}  // namespace qm
