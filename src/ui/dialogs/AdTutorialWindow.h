#pragma once

#include <functional>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Explains rewarded ads, once, just before the first one, and stays until the player continues: the back key, which
/// the game offers to no card, leaves it up.
class AdTutorialWindow final : public UIWindow {
public:
    static constexpr std::string_view ShownKey = "HasShownAdTutorial";

    /// True when it has taken charge of `onClosed`, which starts the ad; otherwise the caller goes on by itself.
    static bool TryShowBeforeRewardedAd(std::function<void()> onClosed);

private:
    static Task<> OpenAsync(std::function<void()> onClosed);

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    /// Closes it, then starts the ad.
    Task<> ContinueAsync();

    Handle<Button> _continueButton;
    std::function<void()> _onClosed;
    bool _isClosing = false;
};

}  // namespace qm
