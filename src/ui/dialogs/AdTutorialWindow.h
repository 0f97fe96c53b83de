#pragma once

#include <functional>

#include "framework/core/BackActionManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Explains rewarded ads, once, just before the first one. The back key puts it away, and the ad with it.
class AdTutorialWindow final : public UIWindow, public IBackActionHandler {
public:
    static constexpr std::string_view ShownKey = "HasShownAdTutorial";

    /// True when it has taken charge of `onClosed`, which starts the ad, and of `onDeclined`, which tells that the ad
    /// is not wanted; otherwise the caller goes on by itself.
    static bool TryShowBeforeRewardedAd(std::function<void()> onClosed, std::function<void()> onDeclined = {});

private:
    static Task<> OpenAsync(std::function<void()> onClosed, std::function<void()> onDeclined);

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override { _backKey.Run(); }
    void OnDestroy() override;
    int Priority() const override { return 0; }
    bool TryHandleBackAction(BackActionSource source) override;

    /// Closes it, then runs the one answer that was chosen.
    Task<> CloseAsync(bool startsAd);

    Handle<Button> _continueButton;
    std::function<void()> _onClosed;
    std::function<void()> _onDeclined;
    bool _isClosing = false;
    BackActionRegistration _backKey;
};

}  // namespace qm
