/*
 * Runs the box choice on widgets it is handed, from the panel's entrance through the tap to the
 * result text. EnterPhase undoes what the last reveal left behind and deals new looks; a tap goes
 * through HandleBoxClicked to the owner, who answers with PlayReveal. That opens, tones and labels
 * the boxes at once and presents the result text after a short delay. The steps share the colours
 * saved by Bind and the looks dealt by ShuffleLooks. StopAll cuts running effects short and writes
 * rest values back, since a killed tween may leave its widget halfway.
 */
#include "events/spooky/windows/MysteryBoxPhaseView.h"

#include <algorithm>

#include "core/Random.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "events/spooky/windows/SpookyCatTownTables.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/text/TMPCharacterPop.h"

namespace qm {
namespace {

// Gives null both for an index outside the list and for an empty entry, so callers need one check.
// The pointer leads into the vector and must not be kept past a change to it.
template <class T>
const T* At(const std::vector<T>& items, int index) {
    return index >= 0 && index < std::ssize(items) && items[index] ? &items[index] : nullptr;
}

// The image on the button's own object, which carries the closed sprite and later the open one.
Handle<Image> TargetImage(const Handle<Button>& button) {
    return button ? button->Object().GetComponent<Image>() : Handle<Image>{};
}

// Alpha is kept, so toning the panel does not change how see-through it is. Channels are not
// clamped: 0.7 * 1.8 gives 1.26.
Color Scaled(Color color, float factor) {
    return {color.R * factor, color.G * factor, color.B * factor, color.A};
}

}  // namespace

// The delayed result callback captures this view, so it must be cancelled before the members go.
MysteryBoxPhaseView::~MysteryBoxPhaseView() {
    StopAll();
}

// Takes the colours the widgets have now as their rest colours, so call it before anything is
// tinted. Replacing the widgets later needs a new Bind, because the saved colours are matched to
// them by index.
void MysteryBoxPhaseView::Bind(Widgets widgets, std::function<void(int)> onBoxSelected) {
    _w = std::move(widgets);
    _onBoxSelected = std::move(onBoxSelected);
    if (_w.PanelBackground) _panelBackgroundBaseColor = _w.PanelBackground->Color();
    _boxBaseColors.clear();
    // An empty entry still gets a colour, so that index i means the same box in both lists.
    for (const auto& target : _w.BoxDimTargets) _boxBaseColors.push_back(target ? target->Color() : Colors::White);
    _boxRevealAmountBaseColors.clear();
    for (const auto& label : _w.BoxRevealAmountLabels) {
        _boxRevealAmountBaseColors.push_back(label ? label->Color() : Colors::White);
    }
    // Dropped first, so that binding again does not leave the old buttons' handlers in the list.
    _clickSubscriptions.clear();
    for (int i = 0; i < std::ssize(_w.BoxButtons); ++i) {
        if (_w.BoxButtons[i])
            _clickSubscriptions.push_back(_w.BoxButtons[i]->OnClick.Watch([this, i] { HandleBoxClicked(i); }));
    }
}

// The widgets stay in `_w`, so StopAll can still put them back to rest; only the clicks and the
// owner's callback are let go.
void MysteryBoxPhaseView::Unbind() {
    _clickSubscriptions.clear();
    StopAll();
    _onBoxSelected = nullptr;
}

void MysteryBoxPhaseView::SetVisible(bool isVisible) {
    if (_w.Root) _w.Root->SetActive(isVisible);
}

bool MysteryBoxPhaseView::IsVisible() const {
    return _w.Root && _w.Root->IsActiveSelf();
}

// Gives an empty handle for an unknown box, so the caller must check it.
Handle<SceneObject> MysteryBoxPhaseView::GetBoxTransform(int boxIndex) const {
    const auto button = At(_w.BoxButtons, boxIndex);
    return button ? Handle<SceneObject>(&(*button)->Object()) : Handle<SceneObject>{};
}

void MysteryBoxPhaseView::HandleBoxClicked(int boxIndex) {
    // The feedback starts first, so it reads the box's scale before the owner's callback can
    // change it.
    PlayPickFeedback(boxIndex);
    if (_onBoxSelected) _onBoxSelected(boxIndex);
}

void MysteryBoxPhaseView::PlayPickFeedback(int boxIndex) {
    _pickTween.Kill();
    const auto button = At(_w.BoxButtons, boxIndex);
    if (!button) return;
    const Handle<SceneObject> box = &(*button)->Object();
    // EnterPhase gives each box a slightly different size, so the punch returns to the size found
    // here and not to 1. A box at 1.05 dips to 0.966 in 0.072 s and is back after another 0.108 s.
    const Vec3 scale = box->LocalScale();
    _pickTween =
        Tween::Sequence(this)
            .Append(Tween::Scale(box, scale * BoxPickPunchScale, BoxPickDuration * 0.4f).SetEase(Easing::OutQuad))
            .Append(Tween::Scale(box, scale, BoxPickDuration * 0.6f).SetEase(Easing::OutBack))
            .SetUnscaled();
}

// Entering a choice.

void MysteryBoxPhaseView::EnterPhase(std::string_view topBoxAmountText) {
    // Must come before the resets below: a tween still running would overwrite them, and a pending
    // result text would appear over the new choice.
    StopAll();
    SetGlow(_w.TopEffectRoot, false, 1);
    for (const auto& button : _w.BoxButtons) {
        // PlayReveal switched the buttons off.
        if (button) button->SetInteractable(true);
    }
    CloseAllBoxes();
    for (const auto& root : _w.BoxRevealRoots) {
        if (root) root->SetActive(false);
    }
    for (const auto& glow : _w.BoxTopGlowRoots) SetGlow(glow, false, 0);
    for (int i = 0; i < std::ssize(_w.BoxRevealAmountLabels); ++i) {
        // Label and colour lists are equally long since Bind, so one index serves both.
        if (_w.BoxRevealAmountLabels[i]) _w.BoxRevealAmountLabels[i]->SetColor(_boxRevealAmountBaseColors[i]);
    }
    for (int i = 0; i < std::ssize(_w.BoxDimTargets); ++i) {
        if (_w.BoxDimTargets[i]) _w.BoxDimTargets[i]->SetColor(_boxBaseColors[i]);
    }

    // Has to follow StopAll, which sets the boxes upright. Sizes fall between 0.92 and 1.08 and
    // tilts between -6 and 6.
    Random& random = Random::Shared();
    for (const auto& button : _w.BoxButtons) {
        if (!button) continue;
        button->Object().SetLocalScale(Vec3(Vec2(1 + random.Range(-DecorScaleJitter, DecorScaleJitter)), 1));
        button->Object().SetLocalRotation(random.Range(-DecorRotationJitter, DecorRotationJitter));
    }
    ShuffleLooks();

    // Title and subtitle still hold the last result's texts, if there was one.
    if (_w.TitleLabel) _w.TitleLabel->SetText(Localize("UI/LiveOpsEvent/7/Box/Title"));
    if (_w.SubtitleLabel) _w.SubtitleLabel->SetText(Localize("UI/LiveOpsEvent/7/Box/Sub"));
    if (_w.MaxRewardLabel) {
        _w.MaxRewardLabel->SetText(
            Localize("UI/LiveOpsEvent/7/Box/MaxReward", {{"AMOUNT", std::string(topBoxAmountText)}}));
    }

    SetVisible(true);
    _enterTween.Kill();
    if (_w.PanelRoot) {
        // Starts small and grows to 1; if it is cut short, StopAll restores the full size.
        _w.PanelRoot->Object().SetLocalScale(EnterPopStartScale);
        _enterTween = Tween::Scale(_w.PanelRoot, 1, EnterPopDuration).SetEase(Easing::OutBack).SetUnscaled();
    }
    if (_sounds) _sounds->PlayBoxAppear();
}

// The tweens go first, or they would keep moving lids that were just put back.
void MysteryBoxPhaseView::CloseAllBoxes() {
    _pickTween.Kill();
    for (const Tween& tween : _lidTweens) tween.Kill();
    _lidTweens.clear();
    for (const auto& lid : _w.BoxLids) {
        if (!lid) continue;
        lid->SetAnchoredPosition({0, 0});
        lid->Object().SetLocalRotation(Vec3(0));
        // ToneBox darkens the lids of unpicked boxes, so the tint is cleared here.
        if (const auto image = lid->Object().GetComponent<Image>()) image->SetColor(Colors::White);
        lid->Object().SetActive(false);
    }
}

// Deals a shuffled order of the first `looks` sprites, so no two of the dealt boxes share one. It
// also puts closed sprites back where OpenBox had set open ones. With three buttons and two
// sprites only the first two boxes are dealt; the third keeps its image and its stored index.
void MysteryBoxPhaseView::ShuffleLooks() {
    const int buttons = static_cast<int>(_w.BoxButtons.size());
    const int looks = std::min(static_cast<int>(_w.BoxSprites.size()), buttons);
    if (looks <= 0) return;
    std::vector<int> order(looks);
    for (int i = 0; i < looks; ++i) order[i] = i;
    Random::Shared().Shuffle(order);
    if (std::ssize(_boxSpriteIndices) != buttons) _boxSpriteIndices.assign(buttons, 0);
    for (int i = 0; i < looks; ++i) {
        // Stored even if the sprite is empty, because OpenBox finds the matching open box and lid
        // by this index.
        _boxSpriteIndices[i] = order[i];
        const auto image = TargetImage(_w.BoxButtons[i]);
        if (image && _w.BoxSprites[order[i]]) image->SetSprite(_w.BoxSprites[order[i]]);
    }
}

// The reveal.

void MysteryBoxPhaseView::PlayReveal(const SpookyCatTownBoxResult& result, std::function<void()> onResultPresented) {
    // Locked before anything opens, so that a second tap cannot choose another box during the
    // reveal.
    for (const auto& button : _w.BoxButtons) {
        if (button) button->SetInteractable(false);
    }
    for (int i = 0; i < std::ssize(_w.BoxButtons); ++i) {
        // The top box is marked whether or not it was picked, so the player sees where it was.
        const bool isJackpot = i == result.TopBoxIndex;
        const bool isPicked = i == result.SelectedBoxIndex;
        OpenBox(i, isJackpot);
        ToneBox(i, isPicked);
        GlowBox(i, isJackpot, isPicked);
        if (const auto root = At(_w.BoxRevealRoots, i)) (*root)->SetActive(true);
        WriteAmount(i, result, isPicked);
    }
    if (result.Result == MysteryBoxResult::Base) PlayBaseShake();

    _resultTextCall.Kill();
    // Copied, because `result` is only a reference and may be gone when the delayed call runs.
    const MysteryBoxResult kind = result.Result;
    _resultTextCall = Tween::Sequence(this)
                          .AppendInterval(ResultTextDelaySeconds)
                          .AppendCallback([this, kind, onResultPresented = std::move(onResultPresented)] {
                              // Let go before the owner's callback runs, so a StopAll or
                              // EnterPhase called from there does not kill the sequence it is
                              // running in.
                              _resultTextCall = {};
                              PresentResultText(kind);
                              if (onResultPresented) onResultPresented();
                          })
                          .SetUnscaled();
}

void MysteryBoxPhaseView::OpenBox(int boxIndex, bool isJackpot) {
    // No look has been dealt to this box until ShuffleLooks has run, so there is no open sprite to
    // choose.
    if (std::ssize(_boxSpriteIndices) < boxIndex + 1) return;
    const int look = _boxSpriteIndices[boxIndex];
    // The open and lid sprites are listed in the order of the closed ones: a box dealt look 2
    // takes entry 2 of each list.
    const auto open = At(isJackpot ? _w.BoxOpenTopSprites : _w.BoxOpenBaseSprites, look);
    if (const auto image = TargetImage(_w.BoxButtons[boxIndex]); image && open) image->SetSprite(*open);
    const auto lid = At(_w.BoxLids, boxIndex);
    if (!lid) return;
    const Handle<UIRect> lidRect = *lid;
    if (const auto sprite = At(_w.BoxLidSprites, look)) {
        if (const auto image = lidRect->Object().GetComponent<Image>()) image->SetSprite(*sprite);
    }
    lidRect->Object().SetActive(true);
    // The lid starts from its closed pose, so the opening looks the same each time.
    lidRect->SetAnchoredPosition({0, 0});
    lidRect->Object().SetLocalRotation(Vec3(0));
    _lidTweens.push_back(
        Tween::AnchoredMove(lidRect, LidOpenOffset, LidOpenDuration).SetEase(Easing::OutBack).SetUnscaled());
    _lidTweens.push_back(
        Tween::Rotate(lidRect, Vec3(0, 0, LidOpenAngleZ), LidOpenDuration).SetEase(Easing::OutBack).SetUnscaled());
}

void MysteryBoxPhaseView::ToneBox(int boxIndex, bool isPicked) {
    const auto target = At(_w.BoxDimTargets, boxIndex);
    // Checking `target` also guards the colour lookup: a found target proves that the index lies
    // within `_boxBaseColors`.
    const Color color = isPicked && target ? _boxBaseColors[boxIndex] : UnpickedBoxColor;
    if (target) (*target)->SetColor(color);
    if (const auto lid = At(_w.BoxLids, boxIndex)) {
        // A lid is a separate image, so it has to be dimmed along with its box. White leaves the
        // picked one's sprite untinted.
        if (const auto image = (*lid)->Object().GetComponent<Image>())
            image->SetColor(isPicked ? Colors::White : color);
    }
}

void MysteryBoxPhaseView::GlowBox(int boxIndex, bool isJackpot, bool isPicked) {
    const auto glow = At(_w.BoxTopGlowRoots, boxIndex);
    if (!glow) return;
    // Tested before the pick, so a picked top box gets the full glow and not the weaker one.
    if (isJackpot) return SetGlow(*glow, true, TopGlowAlpha);
    if (isPicked) return SetGlow(*glow, true, PickedGlowAlpha);
    SetGlow(*glow, false, 0);
}

void MysteryBoxPhaseView::WriteAmount(int boxIndex, const SpookyCatTownBoxResult& result, bool isPicked) {
    const auto label = At(_w.BoxRevealAmountLabels, boxIndex);
    if (!label) return;
    // A box without a recorded amount shows 0. Only the upper bound is checked, since the label
    // lookup has already refused negative indices.
    const int amount = boxIndex < std::ssize(result.BoxAmounts) ? result.BoxAmounts[boxIndex] : 0;
    (*label)->SetText(std::to_string(amount));
    (*label)->SetColor(isPicked ? _boxRevealAmountBaseColors[boxIndex] : UnpickedAmountTextColor);
}

// `alpha` matters only when switching on. Off also clears the particles, so old ones do not
// reappear with the next glow.
void MysteryBoxPhaseView::SetGlow(const Handle<SceneObject>& glow, bool isOn, float alpha) {
    if (!glow) return;
    // Inactive children are included because the glow is usually still switched off at this point.
    const auto systems = glow->GetComponentsInChildren<ParticleSystem>(Inactive::Include);
    if (!isOn) {
        glow->SetActive(false);
        for (const auto& system : systems) system->Clear();
        return;
    }
    glow->SetActive(true);
    glow->GetOrAddComponent<CanvasGroup>()->SetAlpha(alpha);
    for (const auto& system : systems) {
        system->Clear();
        system->Play();
    }
}

void MysteryBoxPhaseView::PlayBaseShake() {
    _shakeTween.Kill(true);
    if (!_w.PanelRoot) return;
    // Remembered so that StopAll can straighten the panel if the shake is cut short.
    _shakeTarget = _w.PanelRoot;
    // The tilts last 0.15 + 0.15 + 0.2 = 0.5 s, the same as the shake inserted beside them; change
    // both together.
    _shakeTween = Tween::Sequence(this)
                      .Append(Tween::Rotate(_shakeTarget, -1, 0.15f))
                      .Append(Tween::Rotate(_shakeTarget, 1, 0.15f))
                      .Append(Tween::Rotate(_shakeTarget, 0, 0.2f))
                      .Insert(0, Tween::Shake(_shakeTarget, {0, 6}, BaseShakeDurationSeconds, 8, 0))
                      .SetUnscaled();
}

// Runs from the delayed call in PlayReveal, after the boxes have begun to open.
void MysteryBoxPhaseView::PresentResultText(MysteryBoxResult result) {
    const bool isTop = result == MysteryBoxResult::Top;
    if (_w.TitleLabel) {
        _w.TitleLabel->SetText(isTop ? Localize("UI/LiveOpsEvent/7/Box/Top") : Localize("UI/LiveOpsEvent/7/Box/Base"));
    }
    if (_w.SubtitleLabel) {
        _w.SubtitleLabel->SetText(isTop ? Localize("UI/LiveOpsEvent/7/Box/TopSub")
                                        : Localize("UI/LiveOpsEvent/7/Box/BaseSub"));
    }
    SetGlow(_w.TopEffectRoot, isTop, 1);
    if (_w.PanelBackground) {
        _panelToneTween.Kill();
        // Scaled from the saved colour and not the current one, so repeated results do not add up.
        // A channel of 0.5 flashes to 0.9 and returns for a top result; otherwise it darkens to
        // 0.275 and stays there until StopAll.
        const Color base = _panelBackgroundBaseColor;
        if (isTop) {
            _panelToneTween = Tween::Sequence(this)
                                  .Append(Tween::Tint(_w.PanelBackground, Scaled(base, PanelTopBrightenScale),
                                                      PanelToneFlashDuration))
                                  .Append(Tween::Tint(_w.PanelBackground, base, PanelToneSettleDuration))
                                  .SetUnscaled();
        } else {
            _panelToneTween =
                Tween::Tint(_w.PanelBackground, Scaled(base, PanelBaseDarkenScale), PanelToneDarkenDuration)
                    .SetUnscaled();
        }
    }
    if (isTop) PlayTitlePop();
}

void MysteryBoxPhaseView::PlayTitlePop() {
    const float letter = _timing ? _timing->JackpotTitleCharacterPopSeconds : FallbackTopTitleCharacterDuration;
    // Counted on the same localized text PresentResultText puts in the title, so the stagger fits
    // the letters shown.
    const int count = ResolveTopTitleCharacterCount(Localize("UI/LiveOpsEvent/7/Box/Top"));
    const float stagger = _timing ? _timing->ResolveJackpotTitleCharacterStagger(count, CurrentLanguage())
                                  : ResolveFallbackStagger(count, letter);
    _titleCharacterPopTween.Kill();
    _titleCharacterPopTween = TMPCharacterPop::Play(_w.TitleLabel, stagger, letter, Easing::OutBack);
    if (!_w.SubtitleLabel) return;
    _subtitlePopTween.Kill();
    // Hidden at scale 0 during the delay. StopAll sets it back to 1, or an interrupted pop would
    // leave the next subtitle invisible.
    _w.SubtitleLabel->Object().SetLocalScale(TopSubtitleStartScale);
    _subtitlePopTween = Tween::Scale(_w.SubtitleLabel, 1, ResolveTopSubtitlePop())
                            .SetEase(Easing::OutBack)
                            .SetDelay(ResolveTopSubtitleDelay())
                            .SetUnscaled();
}

// Timing.

int MysteryBoxPhaseView::ResolveTopTitleCharacterCount(std::string_view title) {
    // Every byte that does not continue a UTF-8 sequence starts a code point.
    return static_cast<int>(std::ranges::count_if(title, [](char byte) { return (byte & 0xC0) != 0x80; }));
}

// Spreads the starts so that the last letter finishes on the total: ten letters of 0.22 s start (2
// - 0.22) / 9, about 0.198 s, apart. A single letter needs no gap and would divide by zero;
// letters longer than the total all start together.
float MysteryBoxPhaseView::ResolveFallbackStagger(int characterCount, float charDuration) {
    if (characterCount < 2) return 0;
    return std::max(0.f, (FallbackTopTitleTotalSeconds - charDuration) / float(characterCount - 1));
}

std::string MysteryBoxPhaseView::CurrentLanguage() {
    return Localization::CurrentLanguage();
}

float MysteryBoxPhaseView::ResolveTopTitleSeconds() const {
    return _timing ? _timing->ResolveJackpotTitleSeconds(CurrentLanguage()) : FallbackTopTitleTotalSeconds;
}
float MysteryBoxPhaseView::ResolveTopSubtitleDelay() const {
    return _timing ? _timing->JackpotSubtitleDelaySeconds : FallbackTopSubtitleDelay;
}
float MysteryBoxPhaseView::ResolveTopSubtitlePop() const {
    return _timing ? _timing->JackpotSubtitlePopSeconds : FallbackTopSubtitlePopDuration;
}
// The texts are done when the later of the two is: by the fallbacks max(2, 0 + 0.28) = 2 s.
float MysteryBoxPhaseView::ResolveTopTextSeconds() const {
    return std::max(ResolveTopTitleSeconds(), ResolveTopSubtitleDelay() + ResolveTopSubtitlePop());
}

// An ordinary result has a fixed length, while a top one lasts as long as its texts plus a tail,
// by the fallbacks 2 + 1 = 3 s. ResultTextDelaySeconds is not part of the sum.
float MysteryBoxPhaseView::ResolveRevealDuration(MysteryBoxResult result) const {
    if (result == MysteryBoxResult::Base) return RevealDurationSeconds;
    const float tail = _timing ? _timing->JackpotRevealTailSeconds : FallbackTopRevealTailSeconds;
    return tail + ResolveTopTextSeconds();
}

// May run at any time, also before Bind, so each widget is checked. Effects are killed before
// their rest values are written, or a live tween could overwrite them.
void MysteryBoxPhaseView::StopAll() {
    _shakeTween.Kill();
    _enterTween.Kill();
    if (_w.PanelRoot) _w.PanelRoot->Object().SetLocalScale(1);
    _panelToneTween.Kill();
    if (_w.PanelBackground) _w.PanelBackground->SetColor(_panelBackgroundBaseColor);
    _titleCharacterPopTween.Kill();
    _subtitlePopTween.Kill();
    if (_w.SubtitleLabel) _w.SubtitleLabel->Object().SetLocalScale(1);
    if (_shakeTarget) _shakeTarget->Object().SetLocalRotation(Vec3(0));
    _shakeTarget = {};
    // Cancelling this also cancels the owner's onResultPresented, so the owner must not count on
    // that call after StopAll.
    _resultTextCall.Kill();
    for (const auto& button : _w.BoxButtons) {
        if (button) button->Object().SetLocalRotation(Vec3(0));
    }
}

}  // namespace qm
