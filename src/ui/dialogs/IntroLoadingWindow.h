#pragma once

#include "ui/stack/UIWindow.h"

namespace qm {

class Label;
class Slider;

/// The bar that fills while the game starts.
class IntroLoadingWindow final : public UIWindow {
public:
    bool IsProgressFilled() const { return _displayedProgress >= FilledThreshold; }
    /// Ends when the bar is full, or after that much unscaled time.
    Task<> WaitForProgressFilledAsync(Seconds timeoutSeconds);

private:
    static constexpr float FillSpeedPerSecond = 2;
    static constexpr float FilledThreshold = 0.999f;

    void Bind(Fields& fields) override;
    void OnShow() override;
    void Update() override;

    void ShowProgress(float progress);
    void RefreshUid();

    Handle<Slider> _progressSlider;
    Handle<Label> _progressText;
    Handle<Label> _uidText;

    float _displayedProgress = 0;
};

}  // namespace qm
