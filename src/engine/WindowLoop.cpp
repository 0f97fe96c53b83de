#include "engine/WindowLoop.h"

#include <SDL.h>
#include <chrono>
#include <thread>

#include "core/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

using SteadyClock = std::chrono::steady_clock;

class WindowLoop {
public:
    explicit WindowLoop(Engine& engine) : _engine(engine) {}

    void Run() {
        while (!Application::IsQuitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) Receive(event);
            if (!Application::IsPaused()) {
                RunFrame();
            } else if (!Application::IsQuitRequested() && SDL_WaitEvent(&event)) {
                Receive(event);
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

        // Counting from the last deadline rather than from now keeps the rate true although sleeps run over.
        const auto frameLength = SteadyClock::duration(1s) / std::max(Application::TargetFrameRate(), 1);
        _deadline = std::max(_deadline + frameLength, start);
        std::this_thread::sleep_until(_deadline);
    }

    void Receive(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: return Application::Quit();
            case SDL_APP_LOWMEMORY: return Application::NotifyLowMemory();
            case SDL_APP_WILLENTERBACKGROUND: return Pause();
            case SDL_APP_DIDENTERFOREGROUND: return Application::SetPaused(false);
            case SDL_WINDOWEVENT: Receive(event.window); break;
        }
        FeedSdlEvent(event, _windowSize, Screen::Size());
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
    Vec2 _windowSize = Screen::Size();
    std::optional<Rect> _typingArea;
    SteadyClock::time_point _frameStart = SteadyClock::now();
    SteadyClock::time_point _deadline = _frameStart;
};

}  // namespace

void RunInWindow(Engine& engine) {
    WindowLoop(engine).Run();
}

}  // namespace qm
