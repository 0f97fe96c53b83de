#include "engine/WindowLoop.h"

#include <SDL.h>
#include <malloc.h>
#include <chrono>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "core/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/input/ServerEventClock.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

using SteadyClock = std::chrono::steady_clock;

/// The most memory that the process has held at once, as the kernel counts it; 0 where it does not say.
size_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (size_t kilobytes = 0; key == "VmHWM:" && status >> kilobytes) return kilobytes * 1024;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

/// Writes down, whenever the process's peak memory has risen, what the pixels took: the textures' copies, which the
/// software rasteriser holds in the process's own memory, and the pixels in main memory, each at the most that it
/// reached since the last look.
class MemoryWatch {
public:
    void Look() {
        if (++_frames % FramesBetweenLooks != 0 || !Gpu::Exists()) return;
        const size_t textures = Gpu::Instance().TakeMostTextureBytes();
        const size_t pixels = PixelMemory::TakeMostHeld();
        const size_t peak = PeakResidentBytes();
        if (peak <= _peak) return;
        _peak = peak;
        const auto megabytes = [](size_t bytes) { return static_cast<double>(bytes) / 1e6; };
        Log::Write(
            peak > BudgetBytes ? LogLevel::Warning : LogLevel::Info,
            fmt::format("[Memory] The peak resident memory rose to {:.1f} MB; in the half second before, textures "
                        "took up to {:.1f} MB and pixels in main memory up to {:.1f} MB ({:.1f} and {:.1f} MB now)",
                        megabytes(peak), megabytes(textures), megabytes(pixels),
                        megabytes(Gpu::Instance().TextureByteCount()), megabytes(PixelMemory::ByteCount())));
    }

private:
    static constexpr int FramesBetweenLooks = 30;
    /// Above it the line is a warning. A release build writes neither unless started with `--log`.
    static constexpr size_t BudgetBytes = 250'000'000;

    int _frames = 0;
    size_t _peak = 0;
};

/// Gives the heap's free pages back to the system every half second. The heap hands back by itself only what is free at
/// its top, while what a screen frees as it loads, decodes and compiles lies between blocks still in use: megabytes
/// that would otherwise stay resident until the heap happened to use them again.
class HeapTrim {
public:
    void Look() {
        if (++_frames % FramesBetweenTrims == 0) malloc_trim(0);
    }

private:
    static constexpr int FramesBetweenTrims = 30;

    int _frames = 0;
};

class WindowLoop {
public:
    explicit WindowLoop(Engine& engine) : _engine(engine) {}

    void Run() {
        StartSdlInput();
        _serverClock.Start(SDL_GL_GetCurrentWindow(), ClockNow());
        while (!Application::IsQuitRequested()) {
            SDL_Event event;
            const double readAt = ClockNow();
            while (SDL_PollEvent(&event)) Receive(event, readAt);
            // What the next read brings came down after this one found nothing more.
            _lastReadAt = ClockNow();
            if (!Application::IsPaused()) {
                RunFrame();
            } else if (!Application::IsQuitRequested() && SDL_WaitEvent(&event)) {
                Receive(event, ClockNow());
                _lastReadAt = ClockNow();
            }
        }
    }

private:
    void RunFrame() {
        const auto start = SteadyClock::now();
        Display::SyncScreenSize();
        _engine.Tick(start - std::exchange(_frameStart, start));
        SyncSdlTextInput(_windowSize, Screen::Size(), _typingArea);
        Guarded(Display::Present);
        _memory.Look();
        _heap.Look();

        // Counting from the last deadline rather than from now keeps the rate true although sleeps run over.
        const auto frameLength = SteadyClock::duration(1s) / std::max(Application::TargetFrameRate(), 1);
        _deadline = std::max(_deadline + frameLength, start);
        std::this_thread::sleep_until(_deadline);
    }

    /// The game's unscaled clock at this instant, between its frames.
    double ClockNow() const {
        return Time::UnscaledNow() + std::chrono::duration<double>(SteadyClock::now() - _frameStart).count();
    }

    /// A press comes down at the server's time where it gives one, else after the read before the one that brought
    /// it, the earliest that it can have.
    std::optional<double> PressMomentOf(const SDL_Event& event, double readAt) {
        _serverClock.Receive(event, _lastReadAt, readAt);
        if (event.type == SDL_FINGERDOWN) return _lastReadAt;
        if (event.type != SDL_MOUSEBUTTONDOWN) return std::nullopt;
        return _serverClock.TakePressMoment().value_or(_lastReadAt);
    }

    void Receive(const SDL_Event& event, double readAt) {
        const std::optional<double> pressedAt = PressMomentOf(event, readAt);
        switch (event.type) {
            case SDL_QUIT: return Application::Quit();
            case SDL_APP_LOWMEMORY: return Application::NotifyLowMemory();
            case SDL_APP_WILLENTERBACKGROUND: return Pause();
            case SDL_APP_DIDENTERFOREGROUND: return Application::SetPaused(false);
            case SDL_WINDOWEVENT: Receive(event.window); break;
        }
        FeedSdlEvent(event, _windowSize, Screen::Size(), pressedAt);
    }

    void Receive(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: return Pause();
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: return Application::SetPaused(false);
            case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
            case SDL_WINDOWEVENT_FOCUS_LOST: return Application::SetFocused(false);
            case SDL_WINDOWEVENT_SIZE_CHANGED: _windowSize = Vec2(event.data1, event.data2);
        }
    }

    static void Pause() {
        InputFeed::CancelTouches();
        Application::SetPaused(true);
    }

    Engine& _engine;
    MemoryWatch _memory;
    HeapTrim _heap;
    Vec2 _windowSize = Screen::Size();
    std::optional<Rect> _typingArea;
    ServerEventClock _serverClock;
    SteadyClock::time_point _frameStart = SteadyClock::now();
    /// On the unscaled clock: the last read of the window's events that found no more.
    double _lastReadAt = 0;
    SteadyClock::time_point _deadline = _frameStart;
};

}  // namespace

void RunInWindow(Engine& engine) {
    WindowLoop(engine).Run();
}

}  // namespace qm
