#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/ServerClockOffset.h"

union SDL_Event;
struct SDL_Window;

namespace qm {

/// The display server's own time of each press, put onto the game's unscaled clock: the moment that a button came
/// down, which a slow frame reads long after. Where the window is not on a server that stamps its events (X11), it
/// knows nothing, and the window loop falls back on its own reads.
class ServerEventClock {
public:
    /// Starts listening to the window's raw events and measures how the server's clock stands to the game's. `now` is
    /// the game's unscaled clock at this instant.
    void Start(SDL_Window* window, double now);
    /// Called with every event as it is read, before it is fed, with the unscaled clock of the read before the one that
    /// brought it, which found nothing more, and of the read that brought it.
    void Receive(const SDL_Event& event, double earliest, double readAt);
    /// When the mouse button whose event comes next came down, where the server said; once.
    std::optional<double> TakePressMoment();

private:
    void Measure(double now);

    void* _display = nullptr;
    unsigned long _window = 0;
    unsigned long _probeAtom = 0;
    /// A probe sent and not yet answered: when it was sent.
    std::optional<double> _probeSentAt;
    ServerClockOffset _offset;
    std::optional<double> _pressMoment;
};

}  // namespace qm
