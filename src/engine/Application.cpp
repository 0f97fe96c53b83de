/*
 * Keeps the pause, focus and quit state of the process and tells components and listeners when it
 * changes. The setters store the new state first and broadcast it afterwards. Low memory goes to
 * the event alone, with no component callback. Quit merely raises a flag for others to poll, while
 * NotifyQuit marks the shutdown itself and broadcasts it.
 */
#include "engine/Application.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace qm {
namespace {

struct Status {
    Event<bool> OnPause;
    Event<bool> OnFocus;
    Event<> OnQuit;
    Event<> OnLowMemory;
    int TargetFrameRate = 60;
    bool IsPaused = false;
    bool IsFocused = true;
    bool IsQuitRequested = false;
    bool IsQuitting = false;
};

ProcessState<Status> status;

template <class... Args>
void Broadcast(void (Component::*callback)(Args...), const Event<Args...>& event, Args... args) {
    for (const auto& component : Scenes::FindComponents<Component>()) {
        // Each callback gets a Guarded call of its own, and an entry that tests false is skipped.
        if (component) Guarded([&] { (*component.*callback)(args...); });
    }
    Guarded([&] { event.Raise(args...); });
}

}  // namespace

Event<bool>& Application::OnPause() {
    return status->OnPause;
}

Event<bool>& Application::OnFocus() {
    return status->OnFocus;
}

Event<>& Application::OnQuit() {
    return status->OnQuit;
}

Event<>& Application::OnLowMemory() {
    return status->OnLowMemory;
}

bool Application::IsPaused() {
    return status->IsPaused;
}

bool Application::IsFocused() {
    return status->IsFocused;
}

void Application::Quit() {
    status->IsQuitRequested = true;
}

bool Application::IsQuitRequested() {
    return status->IsQuitRequested;
}

bool Application::IsQuitting() {
    return status->IsQuitting;
}

int Application::TargetFrameRate() {
    return status->TargetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    status->TargetFrameRate = framesPerSecond;
}

void Application::SetPaused(bool paused) {
    // The exchange writes the flag before anybody is told, so a callback that reads IsPaused sees
    // the new value, and one that sets the same value again starts no second broadcast.
    if (std::exchange(status->IsPaused, paused) != paused) Broadcast(&Component::OnApplicationPause, OnPause(), paused);
}

void Application::SetFocused(bool focused) {
    if (std::exchange(status->IsFocused, focused) == focused) return;
    Broadcast(&Component::OnApplicationFocus, OnFocus(), focused);
}

void Application::NotifyLowMemory() {
    Guarded([] { OnLowMemory().Raise(); });
}

void Application::NotifyQuit() {
    // Nothing here sets the flag back, so a second call tells nobody.
    if (!std::exchange(status->IsQuitting, true)) Broadcast(&Component::OnApplicationQuit, OnQuit());
}

}  // namespace qm
