#pragma once

#include <functional>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Explains rewarded ads, once, just before the first one.
class AdTutorialWindow final : public UIWindow {
public:
    static constexpr std::string_view ShownKey = "HasShownAdTutorial";

    /// True when it has taken charge of `onClosed`, which starts the ad; otherwise the caller goes on by itself.
    static bool TryShowBeforeRewardedAd(std::function<void()> onClosed);

private:
    static Task<> OpenAsync(std::function<void()> onClosed);

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override { _isClosing = false; }
    void OnDestroy() override;

    Task<> ContinueAsync();

    Handle<Button> _continueButton;
    std::function<void()> _onClosed;
    bool _isClosing = false;
};

}  // namespace qm
