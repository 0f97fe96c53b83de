#pragma once

#include <functional>
#include <string>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;

/// Delays a dismissal until the press that asked for it has done its own work beneath: until just after its release,
/// or until it has been held for a while.
class ShortCutButtonDismissJudge {
public:
    static constexpr int ReleaseGraceFrames = 1;
    static constexpr float HoldGraceSeconds = 0.3f;

    bool IsPending() const { return _isPending; }
    void RequestDismiss() { _isPending = true; }
    void CancelDismiss() { *this = {}; }
    /// Whether to dismiss now.
    bool AdvanceFrame(float deltaSeconds, bool isPointerHeld);

private:
    bool _isPending = false;
    float _pendingElapsedSeconds = 0;
    int _framesSinceRelease = 0;
};

/// One floating button that offers a next step. It blocks nothing, and goes at a press anywhere else.
class ShortCutButtonWindow final : public UIWindow {
public:
    static void Show(std::string buttonLabel, std::function<void()> onClick);
    static Task<> ShowAsync(std::string buttonLabel, std::function<void()> onClick);

    void Apply(std::string buttonLabel, std::function<void()> onClick);
    bool IsDismissRequested() const { return _isDismissRequested; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnHide() override;
    void Update() override;

    void OnButtonClicked();
    void Dismiss();

    Handle<Button> _button;
    Handle<Label> _labelText;

    ShortCutButtonDismissJudge _dismissJudge;
    std::function<void()> _onClick;
    bool _isDismissRequested = false;
};

}  // namespace qm
