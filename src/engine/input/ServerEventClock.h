#pragma once

#include <cstdint>
#include <optional>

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
    /// Called with every event as it is read, before it is fed, with the unscaled clock of the read that brought it.
    void Receive(const SDL_Event& event, double readAt);
    /// When the mouse button whose event comes next came down, where the server said; once.
    std::optional<double> TakePressMoment();

private:
    /// How long a measure of the offset is trusted before it is taken again: the two clocks drift apart slowly.
    static constexpr double MeasureLifetimeSeconds = 30;

    void Measure(double now);
    std::optional<double> ToGameClock(uint32_t serverMilliseconds) const;

    void* _display = nullptr;
    unsigned long _window = 0;
    unsigned long _probeAtom = 0;
    /// A probe sent and not yet answered: when it was sent.
    std::optional<double> _probeSentAt;
    /// A server time and the earliest moment on the game's clock that it can have been.
    uint32_t _anchorServerMilliseconds = 0;
    std::optional<double> _anchorAt;
    std::optional<double> _pressMoment;
};

}  // namespace qm
