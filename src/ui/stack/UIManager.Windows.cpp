// Making, finding, ordering and classing windows.

#include <algorithm>
#include <ranges>

#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

template <class Ids>
bool IsAmong(std::string_view windowId, const Ids& ids) {
    return std::ranges::find(ids, windowId) != ids.end();
}

/// Makes a window's objects, switched off. A template that names no window class gets the one called like its id.
Handle<SceneObject> InstantiateWindow(const Template& source, std::string_view path, std::string_view windowId,
                                      ObjectRef parent) {
    const auto switchOff = [](SceneObject& object) { object.SetActive(false); };
    const auto root = source.Instantiate(parent, switchOff);
    // An id without a component type of that name also returns here; CreateWindow then reports the
    // missing window class.
    if (!root || root->GetComponent<UIWindow>() || !ComponentTypes::Find(windowId)) return root;
    root->DestroyNow();
    // For the id Foo this builds an Include of the same template with a Foo element inside. The
    // first copy is destroyed beforehand, so two never stand side by side.
    const auto withClass = fmt::format(R"(<Include template="{}"><{}/></Include>)", path, windowId);
    return Template::Parse(withClass, windowId)->Instantiate(parent, switchOff);
}

}  // namespace

// Returns the live window with this id if it was made from the same template, and otherwise
// replaces it. An empty prefab name means that the template is called like the id.
UIManager::Window UIManager::GetOrCreateWindow(const std::string& windowId, const std::string& prefabName) {
    const std::string& templateName = prefabName.empty() ? windowId : prefabName;
    if (const Window existing = GetWindow(windowId)) {
        if (existing->PrefabName() == templateName) {
            Log::Debug("[UIManager] Reusing existing window '{}'", windowId);
            return existing;
        }
        Log::Info("[UIManager] Replacing window '{}' (prefab changed: {} → {})", windowId, existing->PrefabName(),
                  templateName);
        DestroyObject(existing);
    }
    // Also clears the entry of a window that was destroyed elsewhere. GetWindow takes the first
    // match, so a stale entry would hide the new window.
    std::erase_if(_liveWindows, [&](const LiveWindow& live) { return live.Id == windowId; });
    return CreateWindow(windowId, templateName);
}

// Returns null, after logging, when the template is missing or holds no window class; nothing is
// registered then.
UIManager::Window UIManager::CreateWindow(const std::string& windowId, const std::string& templateName) {
    const std::string path = std::string(TemplateFolder) + templateName;
    const TemplateRef source = Template::Load(path);
    if (!source) {
        Log::Error("[UIManager] Window prefab '{}' not found at Resources/{}", templateName, path);
        return nullptr;
    }
    const auto root = InstantiateWindow(*source, path, windowId, _rootCanvas);
    const Window window = root ? root->GetComponent<UIWindow>() : nullptr;
    if (!window) {
        Log::Error("[UIManager] Window prefab '{}' does not have UIWindow component.", windowId);
        DestroyObject(root);
        return nullptr;
    }
    // The id and prefab name are set before Initialize so that they are there for it to read. The
    // window is registered only afterwards, so GetWindow does not find it during its own
    // Initialize.
    window->ConfigureWindowId(windowId);
    window->SetPrefabName(templateName);
    window->Initialize();
    _liveWindows.push_back({windowId, window});
    Log::Debug("[UIManager] Created new window '{}' from Resources/{}", windowId, path);
    return window;
}

// Entries outlast their windows, so empty handles are left out. The result is a copy, which stays
// valid if windows are made or removed while the caller walks it.
std::vector<UIManager::Window> UIManager::LiveWindows() const {
    std::vector<Window> windows;
    for (const LiveWindow& live : _liveWindows) {
        if (live.Instance) windows.push_back(live.Instance);
    }
    return windows;
}

// A copy from bottom to top without destroyed windows; _stack itself keeps its empty handles until
// ReassignSortOrders.
std::vector<UIManager::Window> UIManager::Stack() const {
    std::vector<Window> windows = _stack;
    std::erase(windows, nullptr);
    return windows;
}

// Overlays are looked up among the live windows, in the order they were made, and need not be in
// the stack.
std::vector<UIManager::Window> UIManager::VisibleOverlays() const {
    std::vector<Window> overlays;
    for (const auto& [id, window] : _liveWindows) {
        if (window && window->IsVisible() && IsPassThroughOverlayWindowId(id)) overlays.push_back(window);
    }
    return overlays;
}

// Finds a window whether or not it is in the stack or visible. The result can be null even when an
// entry exists, if its window was destroyed.
UIManager::Window UIManager::GetWindow(std::string_view windowId) const {
    const auto live = std::ranges::find(_liveWindows, windowId, &LiveWindow::Id);
    return live != _liveWindows.end() ? live->Instance : nullptr;
}

UIManager::Window UIManager::GetWindowInStack(std::string_view windowId) const {
    for (const Window& window : _stack) {
        if (window && window->WindowId() == windowId) return window;
    }
    return nullptr;
}

// The last element is the top. Hidden windows are passed over, so with Main visible and A hidden
// above it, the answer is Main.
UIManager::Window UIManager::GetTopVisibleStackWindow() const {
    for (const Window& window : _stack | std::views::reverse) {
        if (window && window->IsVisible()) return window;
    }
    return nullptr;
}

// Empty when no stack window is visible, which callers use as the sign for that.
std::string UIManager::GetTopWindowId() const {
    const Window top = GetTopVisibleStackWindow();
    return top ? top->WindowId() : "";
}

bool UIManager::IsTopWindow(std::string_view windowId) {
    return HasInstance() && Instance()->GetTopWindowId() == windowId;
}

// Looks through the whole stack, not just at its top, for a visible window that hides those below
// it, leaving out the one given.
bool UIManager::IsExclusiveStackWindowVisible(const Window& excludeWindow) const {
    return std::ranges::any_of(_stack, [&](const Window& window) {
        return window && window != excludeWindow && window->IsVisible() && window->HidesWindowsBelow();
    });
}

// Drops destroyed windows from the stack and numbers the rest anew: the lowest gets BaseSortOrder
// plus one step, the next plus two. _currentSortOrder ends at the top window's order, from which
// the overlays go on.
void UIManager::ReassignSortOrders() {
    _stack = Stack();
    _currentSortOrder = BaseSortOrder;
    for (const Window& window : _stack) window->SetSortOrder(_currentSortOrder += SortOrderStep);
    EnsurePassThroughOverlayWindowsOnTop();
}

void UIManager::EnsurePassThroughOverlayWindowsOnTop() {
    // Counted in a local copy, so the overlays stay above the stack without raising the order from
    // which it continues.
    int order = _currentSortOrder;
    for (const Window& overlay : VisibleOverlays()) overlay->SetSortOrder(order += SortOrderStep);
}

// Only the top visible window takes input; other live windows lose it, even those outside the
// stack. Overlays are left as they are. With nothing visible, no window but an overlay can be
// interactable afterwards.
void UIManager::RefreshWindowInteractivity() {
    const Window top = GetTopVisibleStackWindow();
    for (const auto& [id, window] : _liveWindows) {
        if (window && !IsPassThroughOverlayWindowId(id)) window->SetInteractable(window == top);
    }
}

bool UIManager::IsPassThroughOverlayWindowId(std::string_view windowId) {
    return IsAmong(windowId, WindowIds::PassThroughOverlayWindows);
}

bool UIManager::IsScreenWindowId(std::string_view windowId) {
    return IsMainWindowId(windowId) || IsExclusiveModeWindowId(windowId) || windowId == WindowIds::PlayArrowCore;
}

bool UIManager::IsExclusiveModeWindowId(std::string_view windowId) {
    return IsAmong(windowId, WindowIds::ExclusiveModeWindows);
}

bool UIManager::IsWorldFocusWindowId(std::string_view windowId) {
    return IsAmong(windowId, WindowIds::WorldFocusWindows);
}

// Decides what may be recorded as the home window, which the watchdog reopens on an empty screen.
// Overlays and the intro loading window are kept out, so they are never what it returns to.
bool UIManager::IsHomeEligibleWindowId(std::string_view windowId) {
    return !windowId.empty() && !IsPassThroughOverlayWindowId(windowId) && windowId != WindowIds::IntroLoading;
}

bool UIManager::IsWayInWindowId(std::string_view windowId) {
    return IsMainWindowId(windowId) || windowId == WindowIds::Title || windowId == WindowIds::IntroLoading;
}

// Outside the first-launch tutorial every id but an empty one may open. During it, only the listed
// windows pass.
bool UIManager::CanPushWindowDuringTutorial(std::string_view windowId) {
    using namespace WindowIds;
    static constexpr std::array TutorialWindows{SaveResolve, Confirm,   CustomerService, CoreTutorial,
                                                NamingCat,   WelcomCat, PlayArrowCore,   Result};
    if (windowId.empty()) return false;
    // These two open before there are any rules to ask.
    if (windowId == Title || windowId == IntroLoading) return true;
    const TutorialProgressLogic& tutorial = GameLogic::TutorialProgress();
    if (!tutorial.IsFirstLaunchTutorialActive() || IsAmong(windowId, TutorialWindows)) return true;
    // A main window is let through during the tutorial only as long as
    // HasClearedMainOnFirstLaunchEntry is false; any other unlisted window is refused.
    return IsMainWindowId(windowId) && !tutorial.HasClearedMainOnFirstLaunchEntry();
}

}  // namespace qm
