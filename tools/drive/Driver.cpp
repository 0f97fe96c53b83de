#include "drive/Driver.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/Encoding.h"
#include "core/Files.h"
#include "core/text/Strings.h"
#include "core/time/Clock.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Application.h"
#include "platform/FolderLock.h"

namespace qm {
namespace {

constexpr size_t RememberedLines = 5000;
constexpr size_t LinesShownOnFailure = 80;

/// What the run starts from: the name and bytes of each file under the data folder, and the cloud's file; 0 where
/// there is none. A run that starts where another left off thus mints ids of its own, as another device would, and
/// does not give a new cat the id of one that the earlier run stored. Only a folder that the game could claim is read,
/// and in it only plain files, not where a link leads: one of the system's, as /proc's, would be read for ever.
std::uint64_t StoredDataDigest(const Environment& launch) {
    namespace fs = std::filesystem;
    // Refused as the game refuses it, before anything in it is read; the game claims it again as it starts.
    {
        const FolderLock claimed(launch.DataDir);
    }
    // By their names within the folder, so that a copy of the data starts the same run.
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code error, unread;
    for (fs::recursive_directory_iterator each(launch.DataDir, error), end; !error && each != end;
         each.increment(error)) {
        if (fs::is_regular_file(each->symlink_status(unread)))
            files.emplace_back(each->path().lexically_relative(launch.DataDir).generic_string(), each->path());
    }
    std::ranges::sort(files);
    if (!launch.CloudFile.empty() && fs::is_regular_file(launch.CloudFile, unread))
        files.emplace_back("cloud", launch.CloudFile);
    if (files.empty()) return 0;
    std::string stored;
    for (const auto& [name, path] : files) {
        const std::string bytes = TryReadFile(path).value_or("");
        stored += fmt::format("{}\n{}\n", name, bytes.size());
        stored += bytes;
    }
    std::uint64_t digest = 0;
    std::memcpy(&digest, Sha256(stored).data(), sizeof digest);
    return digest;
}

}  // namespace

Driver::Driver(GameOptions options, uint64_t seed) : _options(std::move(options)), _chance(seed) {
    Random::SeedProcess(seed, StoredDataDigest(_options.Launch));
    _game.emplace(_options);
    Log::SetSink([this](LogLevel level, std::string_view text) { Record(level, text); });
}

Driver::~Driver() {
    // What led up to a failure is worth showing even in a build that keeps quiet.
    if (std::uncaught_exceptions() > 0 && _lowestShown > LogLevel::Debug) {
        const std::scoped_lock lock(_logMutex);
        for (size_t i = _recentLog.size() - std::min(_recentLog.size(), LinesShownOnFailure); i < _recentLog.size();
             ++i) {
            Log::WriteToStandardError(LogLevel::Debug, _recentLog[i]);
        }
    }
    _game.reset();
    Log::SetSink(nullptr);
}

void Driver::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!std::exchange(_hasBooted, true)) {
            for (const auto& step : _bootSteps) step();
            _game->Boot();
        }
        Clock::Advance(TimeSpan::FromSeconds(FrameTime));
        // Scripts may ask about any line, so what the game would leave out of its log is only not shown.
        if (Log::Filter() != LogLevel::Debug && !_isShowingWholeLog) _lowestShown = Log::Filter();
        Log::SetFilter(LogLevel::Debug);
        _game->TheEngine().Tick(FrameTime);
        CheckLog();
        if (!_saveLoadedSteps.empty() && SaveDataController::Find()) {
            for (const auto& step : std::exchange(_saveLoadedSteps, {})) step();
        }
        for (const auto& step : _frameSteps) step();
    }
}

void Driver::Run(Seconds duration) {
    Tick(RoundHalfAway(duration / FrameTime));
}

bool Driver::RunUntil(const std::function<bool()>& condition, Seconds limit) {
    for (int left = RoundHalfAway(limit / FrameTime); !condition(); --left) {
        if (left <= 0) return false;
        Tick();
    }
    return true;
}

void Driver::WaitFor(std::string_view what, const std::function<bool()>& condition, Seconds limit) {
    if (!RunUntil(condition, limit)) throw ScriptError(fmt::format("waited {} s in vain for {}", limit.Value, what));
}

void Driver::Skip(TimeSpan absence) {
    Application::SetFocused(false);
    Application::SetPaused(true);
    Clock::Advance(absence);
    Application::SetPaused(false);
    Application::SetFocused(true);
    if (_hasBooted) _game->TheEngine().Tick(static_cast<float>(absence.TotalSeconds()));
}

ScopeGuard Driver::AfterEveryFrame(std::function<void()> step) {
    const auto added = _frameSteps.insert(_frameSteps.end(), std::move(step));
    return ScopeGuard([this, added] { _frameSteps.erase(added); });
}

void Driver::AtEveryBoot(std::function<void()> step) {
    step();
    _bootSteps.push_back(std::move(step));
}

void Driver::WhenSaveLoaded(std::function<void()> step) {
    _saveLoadedSteps.push_back(std::move(step));
}

void Driver::Restart() {
    _game.reset();
    _hasBooted = false;
    _game.emplace(_options);
}

void Driver::ForgetLog() {
    const std::scoped_lock lock(_logMutex);
    // A cleared deque keeps its index of blocks, sized for the most lines it ever held, which would read as the game's.
    _recentLog = {};
}

void Driver::Record(LogLevel level, std::string_view text) {
    if (level >= _lowestShown) Log::WriteToStandardError(level, text);
    const std::scoped_lock lock(_logMutex);
    _recentLog.emplace_back(text);
    if (_recentLog.size() > RememberedLines) _recentLog.pop_front();
    if (level < LogLevel::Error) return;

    bool isExpected = false;
    for (ExpectedError& expected : _expectedErrors) {
        if (ContainsText(text, expected.Text)) isExpected = expected.WasSeen = true;
    }
    if (!isExpected && !_unexpectedError) _unexpectedError = text;
}

void Driver::ExpectError(std::string text, bool mayBeMissing) {
    const std::scoped_lock lock(_logMutex);
    _expectedErrors.push_back({std::move(text), false, mayBeMissing});
}

bool Driver::HasLogged(std::string_view text) const {
    const std::scoped_lock lock(_logMutex);
    return std::ranges::any_of(_recentLog, [text](const std::string& line) { return ContainsText(line, text); });
}

void Driver::CheckLog() {
    const std::scoped_lock lock(_logMutex);
    if (_unexpectedError) throw ScriptError("the game logged an error: " + *_unexpectedError);
}

void Driver::Finish() {
    _game.reset();
    CheckLog();
    for (const ExpectedError& expected : _expectedErrors) {
        if (!expected.WasSeen && !expected.MayBeMissing)
            throw ScriptError("the expected error never came: " + expected.Text);
    }
}

}  // namespace qm
