#pragma once

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;

/// Offers the pond's challenge: seven cleared levels in a row within a day. Whoever opened it starts the streak.
class WinStreakStartWindow final : public UIWindow {
public:
    Event<> OnStartClicked;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnDestroy() override;

    Handle<Button> _startButton;
    Handle<Button> _closeButton;
    Handle<Label> _rewardText;
};

}  // namespace qm
