/*
 * Runs the notices shown before a player leaves an event. The base class handles the buttons, the
 * back key and the announcement that leaving was confirmed, while the two windows built on it only
 * fill in amounts and texts. Staying pops the notice, whereas leaving raises OnExitConfirmed first
 * and then pops it. Hiding clears that event's subscribers, so whoever wants to hear it has to
 * subscribe again for each showing.
 */
#include "events/frame/windows/LiveOpsEventWarnWindow.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/BackActionInputDriver.h"
#include "logic/items/GameItemLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(LiveOpsEventWarnWindow);
QM_COMPONENT(LiveOpsEventSeasonWarnWindow);

namespace {

std::string AmountText(int amount) {
    // A negative amount shows as 0.
    return fmt::format("{}", std::max(amount, 0));
}

}  // namespace

// What every warn window does.

void LiveOpsEventWarnWindowBase::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_stayButton", _stayButton);
    fields.Optional("_exitButton", _exitButton);
}

void LiveOpsEventWarnWindowBase::OnInitialize() {
    if (_stayButton) _stayButton->OnClick.Subscribe(this, &LiveOpsEventWarnWindowBase::HandleStayClicked);
    if (_exitButton) _exitButton->OnClick.Subscribe(this, &LiveOpsEventWarnWindowBase::HandleExitClicked);
}

void LiveOpsEventWarnWindowBase::OnShow() {
    BackActionInputDriver::Instance();  // Nothing else starts listening to the back key.
    // The result is kept because OnHide runs it to end the registration.
    _backKey = BackActionManager::RegisterHandler(Handle<LiveOpsEventWarnWindowBase>(this));
}

void LiveOpsEventWarnWindowBase::OnHide() {
    _backKey.Run();
    // Otherwise a subscriber from this showing would also be called when the window is used again.
    OnExitConfirmed.Clear();
}

bool LiveOpsEventWarnWindowBase::TryHandleBackAction(BackActionSource) {
    // A window opened over the notice hears the back key first.
    if (!IsVisible() || !UIManager::IsTopWindow(WindowId())) return false;
    // Back means stay whenever that choice is on offer. In the closed-shop notice the stay button
    // is hidden, so back confirms leaving instead.
    if (_stayButton && _stayButton->Object().IsActive()) {
        HandleStayClicked();
    } else {
        HandleExitClicked();
    }
    return true;
}

void LiveOpsEventWarnWindowBase::OnDestroy() {
    if (_stayButton) _stayButton->OnClick.Unsubscribe(this);
    if (_exitButton) _exitButton->OnClick.Unsubscribe(this);
    OnExitConfirmed.Clear();
}

void LiveOpsEventWarnWindowBase::HandleStayClicked() {
    if (UIManager::HasInstance()) UIManager::Instance()->Pop(true).Forget();
}

void LiveOpsEventWarnWindowBase::HandleExitClicked() {
    // Raised first, so that the event window's removal is asked for before this window's pop.
    OnExitConfirmed.Raise();
    if (UIManager::HasInstance()) UIManager::Instance()->Pop(true).Forget();
}

// The dig, the fish merge and the card show.

void LiveOpsEventWarnWindow::Bind(Fields& fields) {
    // The base binds the buttons, and without this call neither would respond.
    LiveOpsEventWarnWindowBase::Bind(fields);
    fields.Optional("_tokenAmountText", _tokenAmountText);
}

void LiveOpsEventWarnWindow::SetTokenAmount(int tokenAmount) {
    SetText(_tokenAmountText, AmountText(tokenAmount));
}

// The seasonal events.

void LiveOpsEventSeasonWarnWindow::Bind(Fields& fields) {
    LiveOpsEventWarnWindowBase::Bind(fields);
    fields.Value("_eventIndex", _eventIndex);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_messageText", _messageText);
    fields.Optional("_itemIconImage", _itemIconImage);
    fields.Optional("_amountText", _amountText);
    fields.Optional("_exitButtonText", _exitButtonText);
}

// The mode and the token count pick the currency and the texts. Leaving during carryover with 5
// tokens warns about those tokens, but with 0 it falls through to the last branch and shows the
// season tokens. The time argument is not used.
void LiveOpsEventSeasonWarnWindow::SetMode(Mode mode, int tokenAmount, int seasonTokenAmount, TimeSpan) {
    const std::string seasonName = ResolveDisplayName(GameItemType::LiveOpsSeasonToken);
    std::string title;
    std::string message;
    if (mode == Mode::ExitDuringCarryover && tokenAmount >= 1) {
        // The only branch that shows the event's own token. Its message names both currencies.
        BindCurrency(GameItemType::LiveOpsToken, tokenAmount);
        title = Localize("UI/LiveOpsEvent/CarryoverShop/ExitConfirm");
        message = Localize("UI/LiveOpsEvent/CarryoverShop/ExitWarningWithToken",
                           {{"TOKEN", ResolveDisplayName(GameItemType::LiveOpsToken)}, {"SEASON_TOKEN", seasonName}});
    } else if (mode == Mode::ShopClosed) {
        BindCurrency(GameItemType::LiveOpsSeasonToken, seasonTokenAmount);
        title = Localize("UI/LiveOpsEvent/CarryoverShop/ClosedConfirm");
        message = Localize("UI/LiveOpsEvent/CarryoverShop/ClosedWarning", {{"SEASON_TOKEN", seasonName}});
    } else {
        BindCurrency(GameItemType::LiveOpsSeasonToken, seasonTokenAmount);
        title = Localize("UI/LiveOpsEvent/CarryoverShop/ExitConfirm");
        message = Localize("UI/LiveOpsEvent/CarryoverShop/ExitWarning", {{"SEASON_TOKEN", seasonName}});
    }
    // A closed shop leaves nothing to stay for, so the exit button becomes a plain confirmation.
    const bool isShopClosed = mode == Mode::ShopClosed;
    ShowTexts(title, message, isShopClosed ? Localize("UI/Common/Confirm") : ResolveExitLabel());
    SetActive(_stayButton, !isShopClosed);
}

// Shows the event token with the default texts and ignores the second amount. The stay button is
// switched back on because SetMode may have hidden it.
void LiveOpsEventSeasonWarnWindow::SetRemainingAmounts(int tokenAmount, int) {
    BindCurrency(GameItemType::LiveOpsToken, tokenAmount);
    RestoreDefaultTexts();
    SetActive(_stayButton, true);
}

void LiveOpsEventSeasonWarnWindow::RestoreDefaultTexts() {
    // Each term spelled out, so that the content check finds it.
    const bool isPinball = _eventIndex == 5;
    ShowTexts(isPinball ? Localize("UI/LiveOpsEvent/5/ExitConfirm") : Localize("UI/LiveOpsEvent/7/ExitConfirm"),
              isPinball ? Localize("UI/LiveOpsEvent/5/ExitWarning") : Localize("UI/LiveOpsEvent/7/ExitWarning"),
              ResolveExitLabel());
}

void LiveOpsEventSeasonWarnWindow::ShowTexts(const std::string& title, const std::string& message,
                                             const std::string& exitLabel) {
    SetText(_titleText, title);
    SetText(_messageText, message);
    SetText(_exitButtonText, exitLabel);
}

void LiveOpsEventSeasonWarnWindow::BindCurrency(GameItemType type, int amount) {
    SetActive(_itemIconImage, true);
    SetActive(_amountText, true);
    // The event index selects the picture within the item type, so one window class can serve
    // several events.
    ShowSprite(_itemIconImage, GameItemLogic::GetSprite(type, _eventIndex));
    SetText(_amountText, AmountText(amount));
}

std::string LiveOpsEventSeasonWarnWindow::ResolveDisplayName(GameItemType type) const {
    // The name is looked up through an item, so a single one is made up for this event.
    return GameItemLogic::GetDisplayName(GameItem{type, 1, _eventIndex});
}

std::string LiveOpsEventSeasonWarnWindow::ResolveExitLabel() {
    // The label is shared: it uses event 1's term whatever this window's own index is.
    return Localize("UI/LiveOpsEvent/1/Exit");
}

}  // namespace qm
