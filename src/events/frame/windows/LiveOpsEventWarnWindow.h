#pragma once

#include <string>

#include "core/Enum.h"
#include "core/Event.h"
#include "core/time/TimeSpan.h"
#include "data/types/GameItem.h"
#include "framework/core/BackActionManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;

/// What warn windows share: a stay button that only takes the window away, and an exit button that says so first.
/// It decides nothing; its opener fills it and listens.
///
/// The stack keeps a window for its next showing, so whoever listens is let go when it hides: a listener from an
/// earlier showing would otherwise hear the next one's answer too.
/// What a seasonal event's warn window is asked about.
QM_ENUM(LiveOpsEventSeasonWarnMode,
        /// The event has ended and its carry-over shop is open.
        ExitDuringCarryover,
        /// The window was opened as the carry-over shop, which has closed since.
        ExitAfterShopClosed,
        /// The shop closed while the player was away; all that is left is to confirm.
        ShopClosed);

class LiveOpsEventWarnWindowBase : public UIWindow, public IBackActionHandler {
public:
    /// Raised by the exit button, before the window asks to be taken off the stack.
    Event<> OnExitConfirmed;

    void HandleStayClicked();
    void HandleExitClicked();

protected:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    int Priority() const override { return 0; }
    /// The back key answers as the notice's cancel does: it stays, or where staying is not offered, it takes the one
    /// answer there is.
    bool TryHandleBackAction(BackActionSource source) override;

    Handle<Button> _stayButton;
    Handle<Button> _exitButton;
    BackActionRegistration _backKey;
};

/// Asks before leaving the dig, the fish merge or the card show with tokens that the ended period takes away. Its
/// title and message are the template's own.
class LiveOpsEventWarnWindow final : public LiveOpsEventWarnWindowBase {
public:
    void SetTokenAmount(int tokenAmount);

private:
    void Bind(Fields& fields) override;

    Handle<Label> _tokenAmountText;
};

/// Asks before leaving a seasonal event, whose season tokens its carry-over shop takes, and tells of a shop that has
/// closed on them. Both seasonal events use it; the template names the event.
class LiveOpsEventSeasonWarnWindow final : public LiveOpsEventWarnWindowBase {
public:
    using Mode = LiveOpsEventSeasonWarnMode;

    int EventIndex() const { return _eventIndex; }

    /// `shopRemaining` is not shown.
    void SetMode(Mode mode, int tokenAmount, int seasonTokenAmount, TimeSpan shopRemaining);
    /// The plain warning of an event that runs or has just ended; also undoes an earlier `ShopClosed`.
    void SetRemainingAmounts(int tokenAmount, int seasonTokenAmount);
    void RestoreDefaultTexts();
    void BindCurrency(GameItemType type, int amount);
    std::string ResolveDisplayName(GameItemType type) const;
    static std::string ResolveExitLabel();

private:
    void Bind(Fields& fields) override;
    void ShowTexts(const std::string& title, const std::string& message, const std::string& exitLabel);

    int _eventIndex = 5;
    Handle<Label> _titleText;
    Handle<Label> _messageText;
    Handle<Image> _itemIconImage;
    Handle<Label> _amountText;
    Handle<Label> _exitButtonText;
};

}  // namespace qm
