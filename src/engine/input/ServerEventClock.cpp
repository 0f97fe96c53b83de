/*
 * Dates left-button presses from the X11 events that SDL passes through. A probe, an empty change
 * to a property of the window, comes back with a server stamp that sets the offset; later presses
 * are converted with it and held until taken. On other window systems `_display` stays null, and
 * measuring and receiving do nothing.
 */
#include "engine/input/ServerEventClock.h"

#include <SDL.h>
#include <SDL_syswm.h>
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
    // `XSelectInput` replaces this client's whole mask, so the bits already selected are passed
    // again; without them SDL would lose its events.
    if (XGetWindowAttributes(display, _window, &attributes))
        XSelectInput(display, _window, attributes.your_event_mask | PropertyChangeMask);
    // SDL leaves these raw events off by default.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    Measure(now);
}

void ServerEventClock::Measure(double now) {
    // One probe is out at a time, so an answer can be matched to its sending time.
    if (!_display || _probeSentAt) return;
    auto* display = static_cast<Display*>(_display);
    // Appending no elements leaves the value alone but still raises a `PropertyNotify`.
    XChangeProperty(display, _window, _probeAtom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XFlush(display);
    _probeSentAt = now;
}

void ServerEventClock::Receive(const SDL_Event& event, double earliest, double readAt) {
    if (event.type != SDL_SYSWMEVENT || !_display) return;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& raw = message->msg.x11.event;
    if (raw.type == PropertyNotify && raw.xproperty.atom == _probeAtom && _probeSentAt) {
        const auto serverMilliseconds = static_cast<uint32_t>(raw.xproperty.time);
        const double sentAt = *std::exchange(_probeSentAt, std::nullopt);
        _offset.Measured(serverMilliseconds, sentAt);
        Log::Debug("[Input] The display server's clock stands at {} ms at {:.3f} s, measured within {:.3f} s",
                   serverMilliseconds, sentAt, readAt - sentAt);
        return;
    }
    if (raw.type != ButtonPress || raw.xbutton.button != Button1) return;
    _pressMoment = _offset.PressMoment(static_cast<uint32_t>(raw.xbutton.time), earliest, readAt);
    // The press just read keeps the old measure; the new probe serves later ones.
    if (_offset.IsStale(readAt)) Measure(readAt);
}

std::optional<double> ServerEventClock::TakePressMoment() {
    return std::exchange(_pressMoment, std::nullopt);
}

}  // namespace qm
