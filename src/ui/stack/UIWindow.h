#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "ui/stack/WindowIds.h"
#include "ui/transitions/ITransitionTarget.h"
#include "ui/transitions/UITransition.h"

namespace qm {

class Canvas;
class CanvasGroup;
class UIRect;

/// Whether a window hides the whole town, which then rests. `Auto` judges by its graphics.
QM_ENUM(WindowOcclusionMode, Auto, ForceOpaque, ForceTransparent);

/// Base of every screen, dialog and overlay. `UIManager` makes a window once and then shows and hides it any number of
/// times; a subclass fills it in the hooks. See docs/windows.md.
class UIWindow : public Component, public ITransitionTarget {
public:
    /// About how long a card takes to appear and be read as there.
    static constexpr float SeenAfterSeconds = 1.f / 3;

    /// Switches it off and runs `OnInitialize`; only the first call does anything.
    void Initialize();

    const std::string& WindowId() const { return _windowId; }
    /// An id that the template sets wins.
    void ConfigureWindowId(std::string windowId);
    /// The template that it was made from.
    const std::string& PrefabName() const { return _prefabName; }
    void SetPrefabName(std::string prefabName) { _prefabName = std::move(prefabName); }

    /// True from the start of a show to the start of a hide.
    bool IsVisible() const { return _isVisible; }
    /// When its last show began, on the unscaled clock.
    double ShownAt() const { return _shownAt; }
    void Show(bool animate = true);
    void Hide(bool animate = true);
    /// These end with the transition.
    Task<> ShowAsync(bool animate = true);
    Task<> HideAsync(bool animate = true);
    bool IsInTransition() const { return !_transitionRun.IsDone(); }
    /// Skips to the end of the transition under way.
    void FinishTransition();
    TransitionRef GetMatchingTransition(bool isShow) const;
    void OnFocusInternal() { OnFocus(); }

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int sortOrder);
    /// Off, its controls do nothing and fingers pass through it. A window that has stepped aside stays off.
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    /// As it goes its controls do nothing, and it catches every finger that lands on it until it has gone: the window
    /// beneath takes input only then.
    void BeginClosing();
    /// Ends what `BeginClosing` began; the caller decides whether it takes input.
    void EndClosing();
    /// Gets out of the way while the camera shows the town: invisible and untouchable until the last `EndStepAside`,
    /// whatever its transitions or the stack ask meanwhile. A show under way ends at once, and one begun meanwhile
    /// plays unseen, so that no fade brings the window back over what the camera shows.
    void BeginStepAside();
    /// Shows it again, standing anew for the press rule; the caller decides whether it takes input.
    void EndStepAside();
    bool IsSteppedAside() const { return _stepAsideCount > 0; }
    bool HidesWindowsBelow() const { return _hidesWindowsBelow; }
    void SetHidesWindowsBelow(bool hides) { _hidesWindowsBelow = hides; }

    virtual bool PlayOpenSound() const { return _playOpenSound; }
    /// For a window whose own music is its content.
    virtual bool SuppressBgmLowPass() const { return _suppressBgmLowPass; }
    bool HideBannerOnShow() const { return _hideBannerOnShow; }

    WindowOcclusionMode OcclusionMode() const { return _occlusionMode; }
    /// Judged once for each show.
    bool IsFullScreenOpaque() const;
    void InvalidateOcclusionCache() { _isFullScreenOpaque.reset(); }

    Handle<Canvas> WindowCanvas() const { return _canvas; }
    Handle<CanvasGroup> WindowGroup() const { return _group; }
    UIRect& WindowRect() const;
    SceneObject& TargetObject() const final { return Object(); }

protected:
    /// An override calls this first.
    void Bind(Fields& fields) override;
    void Awake() override { Initialize(); }

    /// Once, with its fields bound and its object switched off: the place to subscribe to its own buttons.
    virtual void OnInitialize() {}
    /// Before its object is switched on, so too early to start a `Routine`.
    virtual void OnShow() {}
    /// Once the show transition has ended.
    virtual void OnPostShow() {}
    /// The window above it has gone.
    virtual void OnFocus() {}
    virtual void OnHide() {}
    /// For a window without a transition. They must switch its object on and off.
    virtual void OnShowAnimation(bool /*animate*/) { Object().SetActive(true); }
    virtual void OnHideAnimation(bool /*animate*/) { Object().SetActive(false); }

    /// What a close button does: pops this window if it is on top, once however often it is asked.
    Task<> PopIfTop(bool animate = true);

private:
    bool BeginVisibilityChange(bool visible);
    Task<> StartShow(bool animate);
    Task<> StartHide(bool animate);
    Task<> PostShowAfter(Task<> transition);

    std::string _windowId;
    bool _playOpenSound = true;
    bool _hideBannerOnShow = false;
    bool _suppressBgmLowPass = false;
    WindowOcclusionMode _occlusionMode = WindowOcclusionMode::Auto;
    std::vector<ConditionalTransition> _transitions;
    TransitionRef _usualTransition;

    Handle<Canvas> _canvas;
    Handle<CanvasGroup> _group;
    std::string _prefabName;
    int _sortOrder = 0;
    bool _isInitialized = false;
    bool _isVisible = false;
    double _shownAt = 0;
    bool _hidesWindowsBelow = false;
    int _stepAsideCount = 0;
    Task<> _transitionRun;
    bool _isClosing = false;
    mutable std::optional<bool> _isFullScreenOpaque;
};

}  // namespace qm
