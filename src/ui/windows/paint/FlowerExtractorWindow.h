#pragma once

#include <functional>

#include "core/Color.h"
#include "data/types/GameItem.h"
#include "engine/tween/Tween.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class FlowerSlotCell;
class Graphic;
class Label;
class SkeletonGraphic;
struct ExtractResult;

/// The dye works' flower extractor: the three flower counts with the scarcest marked, the paint they would make, and
/// an extraction that turns n of each colour into n paint. The extraction is saved before the mixer plays, so leaving
/// part-way keeps the paint. An empty colour leads to the cat bus, which brings flowers home, or says when it opens.
class FlowerExtractorWindow final : public UIWindow {
public:
    static constexpr const char* MixerIdleAnimation = "behavior@idle_loop";
    static constexpr const char* MixerActionAnimation = "behavior@action_1shot";
    static constexpr int MixerTrack = 0;
    static constexpr const char* ExtractStartSfxKey = "UI/sfx_extractor_start";
    static constexpr const char* GetRewardSfxKey = "UI/sfx_ui_get_reward";
    static constexpr float MixerPunchScale = 0.25f;
    static constexpr Seconds MixerPunchSeconds = 0.6;
    static constexpr int MixerPunchVibrato = 6;
    static constexpr Color ToastTextColor = Color::FromBytes({17, 19, 26, 255});
    static constexpr Seconds ToastDurationSeconds = 2;
    static constexpr Color ExtractPreviewAvailableColor = Color::FromBytes({58, 80, 195, 255});
    static constexpr Color ExtractPreviewUnavailableColor = Color::FromBytes({233, 81, 6, 255});
    static constexpr int MaxCatBusSwitchPopCount = 8;

    bool IsExtracting() const { return _isExtracting; }
    /// Each of the three that is the scarcest, unless all three are even.
    static std::array<bool, 3> FindBottlenecks(int red, int yellow, int blue);

    /// Pops back to the main screen and opens the cat bus there.
    static Task<> SwitchToCatBusAsync();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override { Refresh(); }
    void OnHide() override;
    void OnDestroy() override;

    void Refresh();
    void ApplyExtractButtonState(bool canExtract);
    void PlayMixerIdle();
    void PlayMixerAnimation(std::function<void()> onCompleted);
    void StopMixerPunch();
    void OnExtractButtonClicked();
    void HandleExtractAnimationCompleted(const ExtractResult& result);
    Task<> ShowResultAsync(ExtractResult result);
    void FinishExtract();
    void HandleSlotClicked(FlowerColor color);
    void OnGoBusButtonClicked();
    Task<> OpenMoveToBusDialogAsync(FlowerColor color);
    void OnCloseButtonClicked();
    static bool IsBusOpen();
    /// `about` is the card that it speaks of, if any: the notice goes with it.
    static void ShowToast(std::string message, ObjectRef about = {});

    Handle<Button> _closeButton;
    Handle<FlowerSlotCell> _redSlot;
    Handle<FlowerSlotCell> _yellowSlot;
    Handle<FlowerSlotCell> _blueSlot;
    Handle<Label> _extractPreviewText;
    Handle<SceneObject> _mixerRoot;
    Handle<SkeletonGraphic> _mixerSpine;
    Handle<Button> _extractButton;
    Handle<Graphic> _extractButtonGraphic;
    Color _extractEnabledColor{1, 1, 1, 1};
    Color _extractDisabledColor{0.6f, 0.6f, 0.6f, 1};
    Handle<Button> _goBusButton;
    Handle<Label> _busLockedText;

    bool _isExtracting = false;
    Tween _mixerTween;
};

}  // namespace qm
