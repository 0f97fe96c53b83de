#pragma once

#include <cstdint>
#include <optional>

namespace qm {

/// How the display server's milliseconds stand to the game's unscaled clock, measured by probes that the server stamps,
/// and when that is to be measured again. The two clocks drift apart, slowly as a rule, and by seconds where the game's
/// clock runs ahead of the server's; a press is never put outside the reads that bound it.
class ServerClockOffset {
public:
    /// How long a measure is trusted before it is taken again.
    static constexpr double LifetimeSeconds = 30;

    /// A probe sent at `sentAt` on the game's clock came back stamped `serverMilliseconds`. The server stamped it at
    /// some instant between its sending and its read: the earliest is taken, so that a press is never put later than
    /// it can have been.
    void Measured(uint32_t serverMilliseconds, double sentAt);

    /// Where a press that the server stamped `serverMilliseconds` falls on the game's clock, none before the first
    /// measure. It came down after `earliest`, the read before its own that found nothing more, and before `readAt`,
    /// the read that brought it: a moment outside them is put at the nearer one, and the measure has drifted.
    std::optional<double> PressMoment(uint32_t serverMilliseconds, double earliest, double readAt);

    /// Whether the offset wants measuring again at `now`: never measured, old, or shown wrong by a press.
    bool IsStale(double now) const;

private:
    uint32_t _serverMilliseconds = 0;
    std::optional<double> _at;
    bool _hasDrifted = false;
};

}  // namespace qm
