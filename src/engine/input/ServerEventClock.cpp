#include "engine/input/ServerEventClock.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <utility>

#include "core/Log.h"

// Last: its macros would stand in the way of the rest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qm {

void ServerEventClock::Start(SDL_Window* window, double now) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    _display = info.info.x11.display;
    _window = info.info.x11.window;
    auto* display = static_cast<Display*>(_display);
    _probeAtom = XInternAtom(display, "QUILTMOOR_CLOCK_PROBE", False);
    // A property change on our own window comes back stamped with the server's time: the window layer already listens
    // for them.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, _window, &attributes))
        XSelectInput(display, _window, attributes.your_event_mask | PropertyChangeMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    Measure(now);
}

void ServerEventClock::Measure(double now) {
    if (!_display || _probeSentAt) return;
    auto* display = static_cast<Display*>(_display);
    XChangeProperty(display, _window, _probeAtom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XFlush(display);
    _probeSentAt = now;
}

void ServerEventClock::Receive(const SDL_Event& event, double readAt) {
    if (event.type != SDL_SYSWMEVENT || !_display) return;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& raw = message->msg.x11.event;
    if (raw.type == PropertyNotify && raw.xproperty.atom == _probeAtom && _probeSentAt) {
        // The server stamped the probe at some instant between its sending and this read: the earliest is taken, so
        // that a press is never put later than it can have been.
        _anchorServerMilliseconds = static_cast<uint32_t>(raw.xproperty.time);
        _anchorAt = *std::exchange(_probeSentAt, std::nullopt);
        Log::Debug("[Input] The display server's clock stands at {} ms at {:.3f} s, measured within {:.3f} s",
                   _anchorServerMilliseconds, *_anchorAt, readAt - *_anchorAt);
        return;
    }
    if (raw.type != ButtonPress || raw.xbutton.button != Button1) return;
    _pressMoment = ToGameClock(static_cast<uint32_t>(raw.xbutton.time));
    // A press cannot come down after the read that brings it: the measure has drifted, or is old.
    const bool hasDrifted = _pressMoment && *_pressMoment > readAt;
    if (hasDrifted || !_anchorAt || readAt - *_anchorAt > MeasureLifetimeSeconds) Measure(readAt);
    if (_pressMoment) _pressMoment = std::min(*_pressMoment, readAt);
}

std::optional<double> ServerEventClock::TakePressMoment() {
    return std::exchange(_pressMoment, std::nullopt);
}

std::optional<double> ServerEventClock::ToGameClock(uint32_t serverMilliseconds) const {
    if (!_anchorAt) return std::nullopt;
    // The server's milliseconds wrap every 49 days; a difference of them does not.
    const auto since = static_cast<int32_t>(serverMilliseconds - _anchorServerMilliseconds);
    return *_anchorAt + since / 1000.0;
}

}  // namespace qm
