/*
 * Drives the hint button of the puzzle window: its badge, its scaling in and out, the payment and
 * the start of the hint itself. A click starts the presentation at once when hints are free or no
 * price is configured, and otherwise leads to a coin confirmation or the shop prompt.
 * _isHintAdProcessing spans the confirmation, keeping the button and the board from reacting until
 * EndHintPayment clears it. Visibility is computed from the game controller and the ending flag,
 * so UpdateHintButtonState must run again after either changes.
 */
#include <algorithm>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/input/Input.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/BuffLogic.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

/// The shop product whose price is that of a hint.
constexpr int HintShopIndex = 60000;
constexpr float HintShowScaleDurationSeconds = 0.2f;
constexpr float HintHideScaleDurationSeconds = 0.2f;

bool AreHintsFree() {
    return GameLogic::Buff().IsActive(BuffIds::FreeHints);
}

// Zero means that there is no usable price: the product is missing, is not priced in coins, or has
// a negative amount. A PriceAmount of -5 becomes 0, which OnGetHintClicked then treats as a free
// hint.
int ResolveHintCoinCost() {
    const ShopProductData* product = GameDataContainer::ShopProductsByIndex().Find(HintShopIndex);
    if (!product) return 0;
    if (product->PriceType == GameItemType::Coin) return std::max(product->PriceAmount, 0);
    Log::Warning("[PlayArrowCoreWindow] Hint shop product (Index={}) PriceType must be Coin but was '{}'.",
                 HintShopIndex, EnumName(product->PriceType));
    return 0;
}

}  // namespace

// A hint already being presented hides the button, so a second one cannot be bought on top of it.
bool PlayArrowCoreWindow::ShouldShowHintButton() const {
    return !_isEndingSequenceInProgress && _scene.GameController && _scene.GameController->ShouldShowHint() &&
           !_scene.GameController->IsHintPresentationActive();
}

void PlayArrowCoreWindow::UpdateHintButtonState() {
    RefreshHintVisualState();
    const bool isVisible = ShouldShowHintButton();
    // _isHintButtonVisible holds the state being scaled towards, not the current one. Comparing
    // with it keeps repeated refreshes from restarting a tween that is already on its way.
    if (isVisible != _isHintButtonVisible) SetHintButtonVisibleAnimated(isVisible);
    // The button object stays active while it shrinks, so clicks have to be turned off here rather
    // than left to the end of the tween.
    _getHintButton->SetInteractable(isVisible && !_isHintAdProcessing);
}

void PlayArrowCoreWindow::RefreshHintVisualState() {
    const bool isFree = AreHintsFree();
    SetActive(_hintFreeBadgeObject, isFree);
    SetActive(_hintCostBadgeObject, !isFree);
    if (!isFree) _hintCostText->SetText(fmt::format("x{}", ResolveHintCoinCost()));
}

void PlayArrowCoreWindow::SetHintButtonVisibleImmediate(bool isVisible) {
    // A hide tween left running would go on shrinking the button and deactivate it after this call
    // had shown it.
    _hintButtonScaling.Kill();
    _isHintButtonVisible = isVisible;
    _getHintButton->Object().SetLocalScale(isVisible ? 1.f : 0.f);
    SetActive(_getHintButton, isVisible);
}

void PlayArrowCoreWindow::SetHintButtonVisibleAnimated(bool isVisible) {
    // If the button is shown again 0.1 s into a 0.2 s hide, the old completion callback would
    // otherwise switch it off halfway through its growth.
    _hintButtonScaling.Kill();
    _isHintButtonVisible = isVisible;
    if (isVisible) {
        SetActive(_getHintButton, true);
        _hintButtonScaling = Tween::Scale(_getHintButton, 1, HintShowScaleDurationSeconds).SetEase(Easing::Linear);
    } else {
        _hintButtonScaling =
            Tween::Scale(_getHintButton, 0, HintHideScaleDurationSeconds).SetEase(Easing::InOutSine).OnComplete([this] {
                SetActive(_getHintButton, false);
            });
    }
    _hintButtonScaling.SetUnscaled();
}

void PlayArrowCoreWindow::ResetHintStateRuntime() {
    // The controller is reset first, because EndHintPayment recomputes the button from the
    // controller's state.
    if (_scene.GameController) _scene.GameController->ResetHintState(false);
    EndHintPayment();
}

void PlayArrowCoreWindow::OnGetHintClicked() {
    if (!ShouldShowHintButton() || _isHintAdProcessing) return;
    OnHintClicked.Raise();
    if (AreHintsFree()) return StartHintPresentation().Forget();

    const int cost = ResolveHintCoinCost();
    // Without a save the click ends at the shop prompt, as it does with too few coins. At a cost
    // of 50, a balance of 50 opens the confirmation and 49 opens the shop.
    const PlayerSaveData* save = FindCurrentSave();
    if (cost < 1) {
        Log::Warning("[PlayArrowCoreWindow] Hint coin cost not configured (ShopIndex={}). Triggering hint as free.",
                     HintShopIndex);
        StartHintPresentation().Forget();
    } else if (save && save->Coin() >= cost) {
        ShowHintPaymentConfirmAsync(cost).Forget();
    } else {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Coin);
    }
}

Task<> PlayArrowCoreWindow::ShowHintPaymentConfirmAsync(int hintCoinCost) {
    // Raised before the first wait, so that a second click while the dialog is still opening is
    // turned away in OnGetHintClicked.
    _isHintAdProcessing = true;
    UpdateHintButtonState();
    if (_scene.Input) {
        _scene.Input->ClearPointerState();
        _scene.Input->SetInputEnabled(false);
    }

    const auto dialog =
        co_await ConfirmWindow::OpenAsync(Localize("UI/Hint/PurchaseConfirmMessage", {{"AMOUNT", hintCoinCost}}));
    // Shared by a dialog that failed to open, a cancel and a confirm. The payment has to end
    // before input is restored, since ReEnableArrowInputWhenIdleAsync leaves input off while
    // _isHintAdProcessing is set.
    const auto finish = [this, dialog] {
        if (dialog) {
            dialog->OnConfirmClicked.Unsubscribe(this);
            dialog->OnCancelClicked.Unsubscribe(this);
        }
        EndHintPayment();
        ReEnableArrowInputWhenIdleAsync().Forget();
    };
    if (!dialog) co_return finish();

    dialog->OnCancelClicked.Subscribe(this, finish);
    // The cost is captured from when the dialog opened, so the amount charged is the amount the
    // player was shown.
    dialog->OnConfirmClicked.Subscribe(this, [this, finish, hintCoinCost] {
        finish();
        UIManager::Instance()->PopIfTop(WindowIds::Confirm).Forget();
        SpendCoinAndStartHint(hintCoinCost);
    });
}

void PlayArrowCoreWindow::EndHintPayment() {
    _isHintAdProcessing = false;
    UpdateHintButtonState();
}

void PlayArrowCoreWindow::SpendCoinAndStartHint(int hintCoinCost) {
    // An arrow that was still on its way may have ended the level behind the dialog.
    if (_isEndingSequenceInProgress || !_scene.GameController) return;
    const GameItem price{GameItemType::Coin, hintCoinCost, GameItem::NoIndex};
    // The balance may have changed since the click compared it with the cost, so the hint starts
    // only once the spend itself has succeeded.
    if (GameLogic::Reward().SpendGameItem(price, GameItemSource::ShopPurchase)) {
        StartHintPresentation().Forget();
    } else {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Coin);
    }
}

Task<> PlayArrowCoreWindow::ReEnableArrowInputWhenIdleAsync() {
    // The finger that answered the dialog must not land on the board as it lifts.
    co_await WaitUntil([] { return Input::Touches().empty(); });
    co_await NextFrame();
    // The flags are read after the waits, not before: the ending may have begun or another payment
    // may have opened in the meantime.
    if (_scene.Input) _scene.Input->SetInputEnabled(!_isEndingSequenceInProgress && !_isHintAdProcessing);
}

// The game controller must exist when this is called. OnGetHintClicked makes sure of it through
// ShouldShowHintButton, and SpendCoinAndStartHint checks it directly.
Task<> PlayArrowCoreWindow::StartHintPresentation() {
    const bool wasShown = co_await _scene.GameController->PlayHintPresentationAsync(_scene.CameraController,
                                                                                    GetEffectVisualCancellationToken());
    if (!wasShown) UpdateHintButtonState();
}

}  // namespace qm
