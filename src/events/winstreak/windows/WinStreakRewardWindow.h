#pragma once

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;

/// The pond's prize for seven wins, already granted; confirming it sends the coins and gems to their counters.
class WinStreakRewardWindow final : public UIWindow {
public:
    Event<> OnConfirmClicked;

    /// Flies both items from the confirm button to their counters.
    void PlayCollectEffect();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnDestroy() override;

    Handle<Button> _confirmButton;
    Handle<Label> _rewardText;
};

}  // namespace qm
