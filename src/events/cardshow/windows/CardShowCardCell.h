#pragma once

#include "core/Color.h"
#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"

namespace qm {

class Button;
class CanvasGroup;
class Image;
class UIRect;

/// One card of the card show: its face, its turn, the golden reveal of an ace, and the moves that the board's
/// sequences are made of. It knows nothing of the rules; the board drives it.
///
/// Every motion can be awaited and ends for its caller when it completes or is cut short, so a card that is sent
/// somewhere else never leaves the one who sent it first waiting.
class CardShowCardCell final : public Component {
public:
    static constexpr float FlipDuration = 0.25f;
    static constexpr const char* FlipSfxKey = "UI/LiveOps/4/sfx_card_flip";
    static constexpr const char* GoldenRevealSfxKey = "UI/LiveOps/4/sfx_card_golden_reveal";
    static constexpr float GoldenFlipDuration = 0.25f;
    static constexpr float GoldenScale = 1.1f;
    static constexpr float GoldenRevealSfxDelaySeconds = 0.25f;
    static constexpr float ShineSweepDuration = 0.45f;
    static constexpr float GoldenHoldSeconds = 0.35f;
    static constexpr float ScaleBackDuration = 0.2f;
    static constexpr float GlowFadeDuration = 0.2f;
    static constexpr float GoldenFxAutoOffSeconds = 1.0f;

    Event<int> OnClicked;

    int CardIndex() const { return _cardIndex; }
    Vec2 HomeAnchoredPosition() const { return _home; }
    bool IsFlipping() const { return _isFlipping; }
    UIRect* Rect() const;
    const Handle<Image>& CardImage() const { return _cardImage; }

    void Initialize(int cardIndex);
    void SetFace(SpriteRef sprite);
    void SetTint(Color color);
    void SetInteractable(bool interactable);
    void CaptureHome();
    void SnapTo(Vec2 anchoredPosition);
    void ResetVisualTransform();

    Task<> MoveToAsync(Vec2 target, float duration, float delay, Easing ease);
    Task<> FlyAndShrinkAsync(Vec2 target, float duration);
    /// Turns the card about its upright axis, changing its face when it stands edge-on.
    Task<> PlayFlipAsync(SpriteRef newFace, Color newTint, bool isInteractableAfter, float duration, float endScale);
    /// The turn of an ace: a little larger, swept by a shine and lit by a glow that fades by itself.
    Task<> PlayGoldenRevealAsync(SpriteRef newFace, Color newTint);
    void StopGoldenFx();

    /// How far the shine band travels each way, from the width of the card image.
    float ShineSweepExtent() const;

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void HandleButtonClicked();
    void KillRectTweens();
    void PlayShineSweep();
    void SetGlowActive(bool active);
    Task<> PlayGoldenSfxLater();
    Task<> TurnGoldenFxOffLater();

    Handle<Button> _button;
    Handle<Image> _cardImage;
    Handle<SceneObject> _glowFx;
    Handle<SceneObject> _shineFx;
    Handle<SceneObject> _shineSweepBand;

    int _cardIndex = -1;
    Vec2 _home{0};
    bool _isInitialized = false;
    bool _isFlipping = false;
    /// Counts golden reveals, so that an earlier reveal's scheduled end leaves a later one's glow alone.
    int _goldenFxSerial = 0;
};

}  // namespace qm
