/*
 * Turns red, yellow and blue flowers into paint. A press on the extract button changes the save
 * first; the mixer animation, the collect effect and the result dialog then follow as a show.
 * _isExtracting is set for the length of that show and makes the buttons and slots ignore input,
 * until FinishExtract clears it and redraws from the save. The slots and the bus button lead to
 * the cat bus once it is unlocked, closing the windows above the main one on the way.
 */
#include "ui/windows/paint/FlowerExtractorWindow.h"

#include <algorithm>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/paint/FlowerSlotCell.h"

namespace qm {
namespace {

struct Flowers {
    int Red = 0;
    int Yellow = 0;
    int Blue = 0;
};

// A missing save reads as zero of each colour, so Refresh can draw the window without a case of
// its own for it.
Flowers ReadFlowers(const PlayerSaveData* save) {
    if (!save) return {};
    const auto& currency = save->Currency();
    return {currency.FlowerRed(), currency.FlowerYellow(), currency.FlowerBlue()};
}

std::string_view NotEnoughTerm(FlowerColor color) {
    switch (color) {
        case FlowerColor::Red: return "UI/FlowerExtractor/NotEnoughFlowerRed";
        case FlowerColor::Yellow: return "UI/FlowerExtractor/NotEnoughFlowerYellow";
        case FlowerColor::Blue: return "UI/FlowerExtractor/NotEnoughFlowerBlue";
    }
    // Reached only by a value outside the three colours; it is logged and answered with the
    // general wording, so the dialog still has a text.
    Log::Error("[FlowerExtractorWindow] 알 수 없는 꽃 색: {}", static_cast<int>(color));
    return "UI/FlowerExtractor/NotEnoughFlowers";
}

}  // namespace

QM_COMPONENT(FlowerExtractorWindow);

void FlowerExtractorWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_redSlot", _redSlot);
    fields.Required("_yellowSlot", _yellowSlot);
    fields.Required("_blueSlot", _blueSlot);
    fields.Optional("_extractPreviewText", _extractPreviewText);
    fields.Optional("_mixerRoot", _mixerRoot);
    fields.Optional("_mixerSpine", _mixerSpine);
    fields.Required("_extractButton", _extractButton);
    fields.Optional("_extractButtonGraphic", _extractButtonGraphic);
    fields.Value("_extractEnabledColor", _extractEnabledColor);
    fields.Value("_extractDisabledColor", _extractDisabledColor);
    fields.Optional("_goBusButton", _goBusButton);
    fields.Optional("_busLockedText", _busLockedText);
}

void FlowerExtractorWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &FlowerExtractorWindow::OnCloseButtonClicked);
    if (_extractButton) _extractButton->OnClick.Subscribe(this, &FlowerExtractorWindow::OnExtractButtonClicked);
    if (_goBusButton) _goBusButton->OnClick.Subscribe(this, &FlowerExtractorWindow::OnGoBusButtonClicked);
    for (const auto& slot : {_redSlot, _yellowSlot, _blueSlot}) {
        if (slot) slot->OnClicked.Subscribe(this, &FlowerExtractorWindow::HandleSlotClicked);
    }
    // A template that binds no graphic gets the one on the button's own object. If that has none
    // either, the tint is skipped.
    if (!_extractButtonGraphic && _extractButton)
        _extractButtonGraphic = _extractButton->Object().GetComponent<Graphic>();
}

void FlowerExtractorWindow::OnDestroy() {
    // The tween's completion callback captures this, so the tween is killed before the window is
    // torn down.
    StopMixerPunch();
    UIWindow::OnDestroy();
}

void FlowerExtractorWindow::OnShow() {
    _isExtracting = false;
    PlayMixerIdle();
    Refresh();
}

// Cuts a running show short. With _isExtracting false, HandleExtractAnimationCompleted ignores a
// mixer animation that finishes later, so no effect or dialog appears after the window is hidden.
void FlowerExtractorWindow::OnHide() {
    StopMixerPunch();
    // The paint was granted before the show began; only the show stops here.
    _isExtracting = false;
    // The press switched input off and FinishExtract may not run after a hide, so input is given
    // back here.
    SetInteractable(true);
}

bool FlowerExtractorWindow::IsBusOpen() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CatBus);
}

// Marks the colours that hold the count down, ties included: 2, 5, 2 marks red and blue, and 0, 3,
// 7 marks red alone. Equal counts such as 4, 4, 4 mark none, although each of them equals the
// least.
std::array<bool, 3> FlowerExtractorWindow::FindBottlenecks(int red, int yellow, int blue) {
    const int least = std::min({red, yellow, blue});
    if (red == yellow && yellow == blue) return {false, false, false};
    return {red == least, yellow == least, blue == least};
}

// Redraws everything from one reading of the save, so the slots, the preview and the button tint
// agree with each other.
void FlowerExtractorWindow::Refresh() {
    const Flowers flowers = ReadFlowers(FindCurrentSave());
    const int amount = PaintWorkshopLogic::CalculateExtractAmount(flowers.Red, flowers.Yellow, flowers.Blue);
    const auto bottlenecks = FindBottlenecks(flowers.Red, flowers.Yellow, flowers.Blue);
    if (_redSlot) _redSlot->Bind(FlowerColor::Red, flowers.Red, bottlenecks[0]);
    if (_yellowSlot) _yellowSlot->Bind(FlowerColor::Yellow, flowers.Yellow, bottlenecks[1]);
    if (_blueSlot) _blueSlot->Bind(FlowerColor::Blue, flowers.Blue, bottlenecks[2]);
    if (_extractPreviewText) {
        // Below one unit of paint the preview asks for all colours instead of announcing an amount
        // of zero.
        if (amount < 1) {
            _extractPreviewText->SetText(Localize("UI/FlowerExtractor/NeedAllColors"));
            _extractPreviewText->SetColor(ExtractPreviewUnavailableColor);
        } else {
            _extractPreviewText->SetText(Localize("UI/FlowerExtractor/ExtractPreview",
                                                  {{"ITEM", GameItem{GameItemType::Paint, amount}.ToString()}}));
            _extractPreviewText->SetColor(ExtractPreviewAvailableColor);
        }
    }
    ApplyExtractButtonState(PaintWorkshopLogic::CanExtract(flowers.Red, flowers.Yellow, flowers.Blue));
    if (_busLockedText) {
        const bool isBusOpen = IsBusOpen();
        SetActive(_busLockedText->Object(), !isBusOpen);
        // The text is set only while the bus is locked; otherwise its object has just been hidden.
        if (!isBusOpen) _busLockedText->SetText(FeatureUnlockGuideText::GetUnlockRequiredMessage(FeatureType::CatBus));
    }
}

void FlowerExtractorWindow::ApplyExtractButtonState(bool canExtract) {
    // It stays pressable: a press that cannot extract is answered with a toast.
    if (_extractButtonGraphic)
        _extractButtonGraphic->SetColor(canExtract ? _extractEnabledColor : _extractDisabledColor);
}

// The mixer.

void FlowerExtractorWindow::PlayMixerIdle() {
    // The skeleton and its animation state may not be there, in which case the mixer simply stays
    // still.
    if (!_mixerSpine || !_mixerSpine->State() || !_mixerSpine->Skeleton()) return;
    if (_mixerSpine->HasAnimation(MixerIdleAnimation))
        _mixerSpine->State()->SetAnimation(MixerTrack, MixerIdleAnimation, true);
}

// Also puts the scale back to 1, because a punch stopped midway would leave the mixer at an
// in-between size. It is harmless to call when no punch is running.
void FlowerExtractorWindow::StopMixerPunch() {
    if (_mixerTween) _mixerTween.Kill();
    _mixerTween = {};
    if (_mixerRoot) _mixerRoot->SetLocalScale(Vec3(1));
}

// Reports completion by one of three routes: the end of the skeleton's action, the end of a scale
// punch, or at once when there is neither. The last route calls onCompleted before this method
// returns, so the caller must have its state ready beforehand.
void FlowerExtractorWindow::PlayMixerAnimation(std::function<void()> onCompleted) {
    StopMixerPunch();
    if (_mixerSpine && _mixerSpine->State() && _mixerSpine->Skeleton()) {
        if (_mixerSpine->HasAnimation(MixerActionAnimation)) {
            AnimationState& state = *_mixerSpine->State();
            const TrackEntryPtr action = state.SetAnimation(MixerTrack, MixerActionAnimation, false);
            // The idle loop is queued behind the action on the same track, so the mixer returns to
            // it without further code.
            if (_mixerSpine->HasAnimation(MixerIdleAnimation)) state.AddAnimation(MixerTrack, MixerIdleAnimation, true);
            // Lets the first completion through and drops any repeat, which would otherwise open a
            // second result dialog. The flag is shared so that every copy of the callback sees the
            // same value.
            const auto completed = std::make_shared<bool>(false);
            action->OnComplete.Subscribe(this, [completed, onCompleted] {
                if (!std::exchange(*completed, true)) onCompleted();
            });
            return;
        }
        Log::Error("[FlowerExtractorWindow] 믹서 애니메이션 {}이(가) 없어 크기 펀치로 대신합니다.",
                   MixerActionAnimation);
    }
    if (!_mixerRoot) return onCompleted();
    // Unscaled time lets the punch finish, and the show go on, even while the game's time scale is
    // zero.
    _mixerTween = Tween::PunchScale(_mixerRoot, MixerPunchScale, MixerPunchSeconds, MixerPunchVibrato, 1)
                      .SetUnscaled()
                      .OnComplete([this, onCompleted] {
                          // The handle is emptied before the callback runs, so a StopMixerPunch
                          // called from there does not act on a finished tween.
                          _mixerTween = {};
                          onCompleted();
                      });
}

// The extraction.

void FlowerExtractorWindow::OnExtractButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    if (_isExtracting || !save) return;
    // Committed before anything is shown: the mixer, the flight and the dialog present what is already saved.
    const ExtractResult result = GameLogic::PaintWorkshop().TryExtract(*save);
    // Nothing was extracted, so no show starts. The redraw brings the counts and the tint back in
    // line with the save.
    if (result.Amount < 1) {
        ShowToast(Localize("UI/FlowerExtractor/NotEnoughFlowers"), *this);
        return Refresh();
    }
    // Counted with the save, so that an extraction whose show is cut short by leaving is counted too.
    Analytics::Track(
        AnalyticsEvents::PaintExtract(result.Amount, result.RemainRed, result.RemainYellow, result.RemainBlue));
    // Must be set before PlayMixerAnimation, which may complete at once;
    // HandleExtractAnimationCompleted would take a false flag for a show already cut short and
    // return.
    _isExtracting = true;
    SetInteractable(false);
    PlaySfx(ExtractStartSfxKey);
    PlayMixerAnimation([this, result] { HandleExtractAnimationCompleted(result); });
}

void FlowerExtractorWindow::HandleExtractAnimationCompleted(const ExtractResult& result) {
    // The window may have been hidden while the mixer ran; OnHide then cleared the flag.
    if (!_isExtracting) return;
    PlaySfx(GetRewardSfxKey);
    if (CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect({GameItemType::Paint, result.Amount}, result.Amount, {});
    ShowResultAsync(result).Forget();
}

// The result is taken by value because the coroutine continues after the caller's reference has
// ended.
Task<> FlowerExtractorWindow::ShowResultAsync(ExtractResult result) {
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(Localize(
        "UI/FlowerExtractor/Result", {{"ITEM", GameItemLogic::GetRichText({GameItemType::Paint, result.Amount})}}));
    // Without a dialog there is no confirm click to wait for, so the show ends here and input
    // comes back.
    if (!dialog) co_return FinishExtract();
    // A notice closes itself on every way out, so it is not popped here: a second pop would take this window too.
    dialog->SetSingleConfirmMode(true);
    dialog->OnConfirmClicked.Subscribe(this, [this] { FinishExtract(); });
}

// The one regular end of the show. The slots keep their former counts while the mixer runs and
// change only with this Refresh; the red dot is then brought in line with the new balances.
void FlowerExtractorWindow::FinishExtract() {
    _isExtracting = false;
    SetInteractable(true);
    Refresh();
    PaintWorkshopRedDotService::SyncFromBalances();
}

// The way to the bus.

void FlowerExtractorWindow::HandleSlotClicked(FlowerColor color) {
    // A tap leads towards the bus whatever the slot's count is; the colour only selects the
    // dialog's wording.
    if (_isExtracting || !UIManager::HasInstance()) return;
    if (!IsBusOpen()) return ShowToast(FeatureUnlockGuideText::GetUnlockRequiredMessage(FeatureType::CatBus), *this);
    OpenMoveToBusDialogAsync(color).Forget();
}

Task<> FlowerExtractorWindow::OpenMoveToBusDialogAsync(FlowerColor color) {
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(Localize(NotEnoughTerm(color)));
    // No dialog means no switch: unlike the bus button, a slot tap needs the player's confirmation
    // first.
    if (!dialog) co_return;
    dialog->SetSingleConfirmMode(false);
    dialog->SetConfirmButtonText(Localize("UI/FlowerExtractor/MoveToCatBusButton"));
    // The switch pops the dialog with the other windows.
    dialog->OnConfirmClicked.Subscribe(this, [] { SwitchToCatBusAsync().Forget(); });
}

void FlowerExtractorWindow::OnGoBusButtonClicked() {
    if (_isExtracting || !UIManager::HasInstance()) return;
    if (!IsBusOpen()) return ShowToast(FeatureUnlockGuideText::GetUnlockRequiredMessage(FeatureType::CatBus), *this);
    SwitchToCatBusAsync().Forget();
}

// Uses no member of the window, since the window itself is among those popped here while the flow
// waits.
Task<> FlowerExtractorWindow::SwitchToCatBusAsync() {
    // The pop limit ends the loop even if the main window never comes to the top.
    for (int pops = 0; pops < MaxCatBusSwitchPopCount; ++pops) {
        // Checked again on every round, because the UI manager may have gone during the awaited
        // pop.
        if (!UIManager::HasInstance()) co_return;
        const std::string top = UIManager::Instance()->GetTopWindowId();
        if (top.empty() || top == WindowIds::Main) break;
        co_await UIManager::Instance()->Pop(true);
    }
    if (!UIManager::HasInstance()) co_return;
    // The main window has to be in the stack before the bus opens, so it is pushed when the pops
    // did not leave it there.
    if (!UIManager::Instance()->IsWindowInStack(WindowIds::Main)) {
        Log::Warning("[FlowerExtractorWindow] 마을 창이 스택에 없어 다시 엽니다.");
        co_await UIManager::Instance()->Push(WindowIds::Main, true, false);
    }
    TownFacilityEntry::OpenCatBus();
}

void FlowerExtractorWindow::OnCloseButtonClicked() {
    // Closing by the button is refused during the show; a hide that comes from elsewhere is
    // handled by OnHide.
    if (_isExtracting || !UIManager::HasInstance()) return;
    UIManager::Instance()->Pop(true).Forget();
}

void FlowerExtractorWindow::ShowToast(std::string message, ObjectRef about) {
    // An empty message, such as a missing text, shows no toast at all.
    if (message.empty() || !UIManager::HasInstance()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(message), ToastTextColor, ToastDurationSeconds, true, {}, about)
        .Forget();
}

}  // namespace qm
