/*
 * Declares a view that animates a choice but decides nothing about it: the outcome comes in
 * through PlayReveal. The owner calls Bind once the widgets exist, then for each choice
 * EnterPhase, waits for the tapped index, and calls PlayReveal with the result.
 * ResolveRevealDuration tells it how long that reveal should stay up. Sound and timing tables are
 * optional; without a timing table the Fallback constants apply.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "core/Handle.h"
#include "engine/render/image/Sprite.h"
#include "engine/tween/Tween.h"
#include "events/spooky/SpookyCatTownTypes.h"

namespace qm {

class Button;
class Graphic;
class Label;
class SceneObject;
class SpookyCatTownSoundTable;
class SpookyCatTownTimingTable;
class UIRect;

/// The three mystery boxes behind a door: each in a look of its own, dealt anew at every door. The player taps one;
/// all open, the picked one shows its candy and the others dim, and the top box is crowned with a glow, a title that
/// pops letter by letter and an effect, or an ordinary result shakes and darkens the panel.
class MysteryBoxPhaseView : public Tracked {
public:
    // The lists of buttons, lids, reveal roots, amount labels, glows and dim targets share one
    // index, the box. The sprite lists are indexed by look instead. Empty box entries are skipped,
    // so they must stay in place to keep the others aligned.
    struct Widgets {
        Handle<SceneObject> Root;
        Handle<UIRect> PanelRoot;
        std::vector<Handle<Button>> BoxButtons;
        Handle<Label> TitleLabel;
        Handle<Label> SubtitleLabel;
        Handle<Label> MaxRewardLabel;
        Handle<SceneObject> TopEffectRoot;
        std::vector<SpriteRef> BoxSprites;
        std::vector<SpriteRef> BoxOpenBaseSprites;
        std::vector<SpriteRef> BoxOpenTopSprites;
        std::vector<SpriteRef> BoxLidSprites;
        std::vector<Handle<UIRect>> BoxLids;
        std::vector<Handle<SceneObject>> BoxRevealRoots;
        std::vector<Handle<Label>> BoxRevealAmountLabels;
        std::vector<Handle<SceneObject>> BoxTopGlowRoots;
        std::vector<Handle<Graphic>> BoxDimTargets;
        Handle<Graphic> PanelBackground;
    };

    // Measured from the closed lid at (0, 0).
    static constexpr Vec2 LidOpenOffset{-14, 52};
    static constexpr Color UnpickedBoxColor{0.22f, 0.20f, 0.26f, 1};
    static constexpr Color UnpickedAmountTextColor{155 / 255.f, 147 / 255.f, 181 / 255.f, 1};
    // For an ordinary result only; a top one is timed by its texts.
    static constexpr float RevealDurationSeconds = 2;
    // Shorter than LidOpenDuration, so the text changes while the lids are still opening.
    static constexpr float ResultTextDelaySeconds = 0.15f;
    // Both jitters reach equally far to either side of the plain pose.
    static constexpr float DecorScaleJitter = 0.08f;
    static constexpr float DecorRotationJitter = 6;
    // Equals the summed tilt times in PlayBaseShake.
    static constexpr float BaseShakeDurationSeconds = 0.5f;
    static constexpr float EnterPopStartScale = 0.88f;
    static constexpr float EnterPopDuration = 0.25f;
    // Factors on the panel's rest colour: above 1 brightens, below 1 darkens.
    static constexpr float PanelTopBrightenScale = 1.8f;
    static constexpr float PanelBaseDarkenScale = 0.55f;
    // Includes the last letter's own pop, so the gaps between letters share what remains.
    static constexpr float FallbackTopTitleTotalSeconds = 2;
    static constexpr float FallbackTopTitleCharacterDuration = 0.22f;
    static constexpr float FallbackTopRevealTailSeconds = 1;
    static constexpr float FallbackTopSubtitleDelay = 0;
    static constexpr float TopSubtitleStartScale = 0;
    static constexpr float FallbackTopSubtitlePopDuration = 0.28f;
    static constexpr float PanelToneFlashDuration = 0.12f;
    static constexpr float PanelToneSettleDuration = 0.35f;
    static constexpr float PanelToneDarkenDuration = 0.25f;
    // Multiplies the box's current scale, so boxes of different size dip in proportion.
    static constexpr float BoxPickPunchScale = 0.92f;
    static constexpr float BoxPickDuration = 0.18f;
    static constexpr float LidOpenDuration = 0.28f;
    static constexpr float LidOpenAngleZ = -18;
    static constexpr float TopGlowAlpha = 1;
    // For a picked box that is not the top one, weaker so that the two can be told apart.
    static constexpr float PickedGlowAlpha = 0.35f;

    MysteryBoxPhaseView() = default;
    // Click handlers and delayed calls hold the address of this object, so a copy would leave them
    // pointing at the first one.
    MysteryBoxPhaseView(const MysteryBoxPhaseView&) = delete;
    MysteryBoxPhaseView& operator=(const MysteryBoxPhaseView&) = delete;
    ~MysteryBoxPhaseView();

    void Bind(Widgets widgets, std::function<void(int)> onBoxSelected);
    // Not owned: the table must outlive its use here. Null means no sound.
    void BindSounds(const SpookyCatTownSoundTable* sounds) { _sounds = sounds; }
    // Not owned either, and read anew at each use, so a new table takes effect from the next
    // timing query.
    void BindTiming(const SpookyCatTownTimingTable* timing) { _timing = timing; }
    void Unbind();

    void SetVisible(bool isVisible);
    bool IsVisible() const;
    // Needed before each PlayReveal: it deals the looks that opening relies on and unlocks the
    // buttons.
    void EnterPhase(std::string_view topBoxAmountText);
    // `onResultPresented` runs once the result text is set, not when the animation ends.
    void PlayReveal(const SpookyCatTownBoxResult& result, std::function<void()> onResultPresented);
    float ResolveRevealDuration(MysteryBoxResult result) const;
    Handle<SceneObject> GetBoxTransform(int boxIndex) const;
    void StopAll();

    float ResolveTopTitleSeconds() const;
    float ResolveTopTextSeconds() const;
    float ResolveTopSubtitleDelay() const;
    float ResolveTopSubtitlePop() const;
    /// Letters as a reader counts them: code points, never bytes.
    static int ResolveTopTitleCharacterCount(std::string_view title);
    static float ResolveFallbackStagger(int characterCount, float charDuration);
    static std::string CurrentLanguage();

private:
    void HandleBoxClicked(int boxIndex);
    void PlayPickFeedback(int boxIndex);
    void CloseAllBoxes();
    void ShuffleLooks();
    void OpenBox(int boxIndex, bool isJackpot);
    void ToneBox(int boxIndex, bool isPicked);
    void GlowBox(int boxIndex, bool isJackpot, bool isPicked);
    void WriteAmount(int boxIndex, const SpookyCatTownBoxResult& result, bool isPicked);
    void PlayBaseShake();
    void PresentResultText(MysteryBoxResult result);
    void PlayTitlePop();
    static void SetGlow(const Handle<SceneObject>& glow, bool isOn, float alpha);

    Widgets _w;
    // The look dealt to each button; empty until the first deal.
    std::vector<int> _boxSpriteIndices;
    Tween _pickTween;
    // Rest colours read by Bind, one for each entry of the matching widget list, empty entries
    // included.
    std::vector<Color> _boxBaseColors;
    std::vector<Color> _boxRevealAmountBaseColors;
    std::function<void(int)> _onBoxSelected;
    std::vector<Subscription> _clickSubscriptions;
    Tween _shakeTween;
    const SpookyCatTownSoundTable* _sounds = nullptr;
    const SpookyCatTownTimingTable* _timing = nullptr;
    // The wait between opening the boxes and the result text; empty again once it has fired.
    Tween _resultTextCall;
    Tween _enterTween;
    Color _panelBackgroundBaseColor{1, 1, 1, 1};
    Tween _panelToneTween;
    Tween _titleCharacterPopTween;
    Tween _subtitlePopTween;
    // Two for each opened lid, a move and a turn, kept until CloseAllBoxes.
    std::vector<Tween> _lidTweens;
    // The panel last shaken, empty when there is no tilt to undo.
    Handle<UIRect> _shakeTarget;
};

}  // namespace qm
