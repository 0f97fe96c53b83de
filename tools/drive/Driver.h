#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/Game.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "core/time/TimeSpan.h"

namespace qm {

/// A command could not do what the script asked.
QM_ERROR(ScriptError, Error);

/// Runs the real game off screen on a virtual 60 Hz clock. The game boots with the first frame, so the commands before
/// that one set the stage.
class Driver {
public:
    static constexpr float FrameTime = 1.f / 60;
    static constexpr float Patience = 60;

    Driver(GameOptions options, uint64_t seed);
    ~Driver();

    /// Every way of running frames throws once the game has logged an error that the script did not expect.
    void Tick(int frames = 1);
    void Run(Seconds duration);
    /// Whether the condition came true within `limit`.
    bool RunUntil(const std::function<bool()>& condition, Seconds limit = Patience);
    /// Throws when `what` does not come about.
    void WaitFor(std::string_view what, const std::function<bool()>& condition, Seconds limit = Patience);
    /// Sends the game to the background for a while.
    void Skip(TimeSpan absence);
    /// Runs a step after every frame that `Tick` runs, until the guard goes: a step that throws fails the script there.
    /// The frame that a `Skip` ends with is none of them.
    ScopeGuard AfterEveryFrame(std::function<void()> step);

    bool HasBooted() const { return _hasBooted; }
    /// Quits in good order; the next frame boots the game again, with `Options` as they are now.
    void Restart();
    GameOptions& Options() { return _options; }
    /// Runs a step now and again before every later boot, for what the game forgets when it shuts down.
    void AtEveryBoot(std::function<void()> step);
    /// Runs a step once, at the end of the first frame in which the game holds its save loaded and repaired.
    void WhenSaveLoaded(std::function<void()> step);
    /// Chance for commands, apart from the game's.
    Random& Chance() { return _chance; }

    /// From now on errors that contain `text` are no failure; unless it `mayBeMissing`, it is one if the script ends
    /// without any.
    void ExpectError(std::string text, bool mayBeMissing = false);
    /// Writes every line of the log to standard error, as a development build does.
    void ShowWholeLog() { _isShowingWholeLog = true; }
    bool HasLogged(std::string_view text) const;
    /// Drops the lines remembered so far and the memory that they took.
    void ForgetLog();
    void CheckLog();
    /// Quits the game and settles what the script expected.
    void Finish();

private:
    struct ExpectedError {
        std::string Text;
        bool WasSeen = false;
        bool MayBeMissing = false;
    };

    void Record(LogLevel level, std::string_view text);

    GameOptions _options;
    Random _chance;
    std::optional<Game> _game;
    bool _hasBooted = false;
    std::vector<std::function<void()>> _bootSteps;
    std::vector<std::function<void()>> _saveLoadedSteps;
    std::list<std::function<void()>> _frameSteps;
    std::atomic<LogLevel> _lowestShown = LogLevel::Debug;
    bool _isShowingWholeLog = false;
    std::deque<std::string> _recentLog;
    std::vector<ExpectedError> _expectedErrors;
    std::optional<std::string> _unexpectedError;
    mutable std::mutex _logMutex;
};

}  // namespace qm
