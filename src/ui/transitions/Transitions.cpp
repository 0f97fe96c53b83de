/*
 * Plays the ways in which a window or a tagged part appears and disappears. Transition fixes the
 * frame: switch the target on, run Enter, and later run Leave and switch it off. The subclasses
 * supply the movement from their settings and hand their tweens to the target, which keeps the
 * latest one so that it can be finished early. The composite has no movement of its own and starts
 * other transitions side by side. MakeTransition picks the class for a settings record.
 */
#include "ui/transitions/Transitions.h"

#include <algorithm>
#include <array>

#include "core/Log.h"
#include "core/async/Combinators.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

using Target = Handle<ITransitionTarget>;

/// What all kinds share: the target is on while it animates, and may be destroyed meanwhile.
class Transition : public UITransitionSO {
public:
    explicit Transition(TransitionSettings settings) : _settings(std::move(settings)) {}

    // Enter runs without animation too, because a kind may have to undo the look that an earlier
    // Leave left behind.
    Task<> PlayShowAsync(Target target, bool animate) const final {
        if (!target) co_return;
        target->TargetObject().SetActive(true);
        co_await Enter(target, animate);
    }

    // Leave runs only when animated. The target is tested again afterwards because it may have
    // been destroyed during the wait, and it is switched off last so that the movement can be
    // seen.
    Task<> PlayHideAsync(Target target, bool animate) const final {
        if (target && animate) co_await Leave(target);
        if (target) target->TargetObject().SetActive(false);
    }

protected:
    // Both are called with a live target. Enter must set the finished look at once when `animate`
    // is false; Leave may assume that it is animated.
    virtual Task<> Enter(Target target, bool animate) const = 0;
    virtual Task<> Leave(Target target) const = 0;

    Easing Ease() const { return _settings.Ease.value_or(Easing::OutCubic); }

    const TransitionSettings _settings;
};

class UITransitionFadeSO final : public Transition {
public:
    using Transition::Transition;

private:
    // Without animation this goes from 1 to 1, which sets the alpha and starts no tween. That
    // matters after a hide, which leaves the group at 0.
    Task<> Enter(Target target, bool animate) const override { return Fade(target, animate ? 0 : 1, 1); }
    Task<> Leave(Target target) const override { return Fade(target, 1, 0); }

    Task<> Fade(const Target& target, float from, float to) const {
        const auto group = target->TargetObject().GetComponent<CanvasGroup>();
        // A target without a CanvasGroup does not fade; it is just switched on or off by the base
        // class.
        if (!group) return {};
        group->SetAlpha(from);
        if (from == to) return {};
        return target->AwaitTween(Tween::Fade(group, to, _settings.Duration).SetEase(Ease()));
    }
};

/// Fades through a sheet of colour, which lies over every window and catches all fingers.
class UITransitionFadeBlackSO final : public Transition {
public:
    using Transition::Transition;

private:
    static constexpr int PanelSortOrder = 9999;

    // On a show the target is already on beneath an opaque sheet, which then clears. On a hide the
    // sheet closes over the target before the base class switches it off.
    Task<> Enter(Target target, bool animate) const override { return animate ? FadePanel(target, 1, 0) : Task<>(); }
    Task<> Leave(Target target) const override { return FadePanel(target, 0, 1); }

    // Takes the target by value, since this is a coroutine and the handle has to outlive the
    // caller's call. The helpers that only return a task can take a reference.
    Task<> FadePanel(Target target, float from, float to) const {
        const auto panel = CreateBlackPanel(from);
        if (!panel) co_return;
        co_await target->AwaitTween(Tween::Fade(panel, to, _settings.Duration).SetEase(Ease()));
        // Reached however the tween ended, so a fade that is cut short does not leave its sheet
        // behind.
        DestroyObject(panel);
    }

    Handle<Image> CreateBlackPanel(float initialAlpha) const {
        const auto root = UIManager::HasInstance() ? UIManager::Instance()->RootCanvas() : nullptr;
        if (!root) {
            Log::Warning("[UITransitionFadeBlackSO] RootCanvas not found");
            return nullptr;
        }
        const auto object = SceneObject::Create("BlackPanel_Transition", root);
        const auto canvas = object->AddComponent<Canvas>();
        // Lets the sheet sort by its own order instead of its parent canvas's; without it the
        // number below would have no effect.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(PanelSortOrder);
        const auto image = object->AddComponent<Image>();
        image->SetColor(_settings.FadeColor.WithAlpha(initialAlpha));
        image->Rect().Stretch();
        return image;
    }
};

class UITransitionScaleSO final : public Transition {
public:
    using Transition::Transition;

private:
    Task<> Enter(Target target, bool animate) const override {
        // Sets the starting scale before the tween, or the final one if there is none. With the
        // default settings that is 0 when animated and 1 when not.
        target->TargetObject().SetLocalScale(animate ? _settings.ScaleFrom : _settings.ScaleTo);
        return animate ? ScaleTo(target, _settings.ScaleTo) : Task<>();
    }

    Task<> Leave(Target target) const override {
        co_await ScaleTo(target, _settings.ScaleFrom);
        // Puts the full scale back once the target has shrunk. Otherwise it would stay at
        // ScaleFrom, by default 0, and a later show by a kind that leaves the scale alone, such as
        // a fade, would show nothing.
        if (target) target->TargetObject().SetLocalScale(_settings.ScaleTo);
    }

    Task<> ScaleTo(const Target& target, Vec3 scale) const {
        // Has its own default in place of Ease(): out-back runs a little past the goal and then
        // settles.
        const Easing ease = _settings.Ease.value_or(Easing::OutBack);
        return target->AwaitTween(Tween::Scale(target->TargetObject(), scale, _settings.Duration).SetEase(ease));
    }
};

/// Draws two curtains shut and then fades in what stands before them; and the reverse.
class UITransitionLoadingCurtainSO final : public Transition {
public:
    using Transition::Transition;

private:
    struct LoadingCurtainParts {
        Handle<UIRect> CurtainLeft;
        Handle<UIRect> CurtainRight;
        std::array<Handle<Graphic>, 4> Center;
    };

    // Starts with the curtains one width out to each side and the centre clear. The curtains close
    // during the first Duration and the centre fades in during the second, so 0.25 s in the
    // settings makes 0.5 s in all. Without animation everything is put straight into the closed
    // state.
    Task<> Enter(Target target, bool animate) const override {
        const auto parts = TryResolveParts(target->TargetObject());
        if (!parts) return {};
        const float openness = animate ? 1 : 0;
        Place(*parts->CurtainLeft, -openness);
        Place(*parts->CurtainRight, openness);
        for (const auto& graphic : parts->Center) graphic->SetAlpha(1 - openness);
        if (!animate) return {};

        const Tween sequence = Tween::Sequence(target);
        MoveCurtains(sequence, 0, *parts, 0);
        FadeCenter(sequence, _settings.Duration, *parts, 1);
        return target->AwaitTween(sequence);
    }

    // Runs the two steps in reverse order and sets no starting state, so it carries on from
    // wherever the parts stand.
    Task<> Leave(Target target) const override {
        const auto parts = TryResolveParts(target->TargetObject());
        if (!parts) return {};
        const Tween sequence = Tween::Sequence(target);
        FadeCenter(sequence, 0, *parts, 0);
        MoveCurtains(sequence, _settings.Duration, *parts, 1);
        return target->AwaitTween(sequence);
    }

    // Measures the shift in the curtain's own widths and keeps its height: -1 puts a curtain 960
    // wide at x = -960, and 0 brings it back to its anchor.
    static void Place(UIRect& curtain, float widths) {
        curtain.SetAnchoredPosition({widths * curtain.Width(), curtain.AnchoredPosition().y});
    }

    void MoveCurtains(const Tween& sequence, Seconds at, const LoadingCurtainParts& parts, float openness) const {
        // Both moves are inserted at the same time, so they run together. The sign sends the left
        // curtain to negative x and the right one to positive x.
        for (const auto& [curtain, side] : {std::pair(parts.CurtainLeft, -1.f), std::pair(parts.CurtainRight, 1.f)}) {
            const float x = side * openness * curtain->Width();
            sequence.Insert(at, Tween::AnchoredMoveX(curtain, x, _settings.Duration).SetEase(Ease()));
        }
    }

    // Uses CenterFadeEase, so the `ease` setting shapes the curtains alone.
    void FadeCenter(const Tween& sequence, Seconds at, const LoadingCurtainParts& parts, float alpha) const {
        for (const auto& graphic : parts.Center) {
            sequence.Insert(at, Tween::Fade(graphic, alpha, _settings.Duration).SetEase(_settings.CenterFadeEase));
        }
    }

    template <class T>
    static Handle<T> Part(const SceneObject& root, std::string_view name) {
        const auto child = root.Find(name);
        return child ? child->GetComponent<T>() : nullptr;
    }

    // All or nothing: a result means that all six handles are set, and the callers use them
    // without a test. If one is missing, the error is logged and the transition moves nothing,
    // though the target is still switched on or off.
    static std::optional<LoadingCurtainParts> TryResolveParts(const SceneObject& root) {
        const LoadingCurtainParts parts{Part<UIRect>(root, "CurtainLeft"),
                                        Part<UIRect>(root, "CurtainRight"),
                                        {Part<Graphic>(root, "Spine"), Part<Graphic>(root, "Txt - Loading"),
                                         Part<Graphic>(root, "Txt - Ment"), Part<Graphic>(root, "Txt - UUID")}};
        const bool hasCenter = std::ranges::all_of(parts.Center, [](const auto& part) { return part != nullptr; });
        if (parts.CurtainLeft && parts.CurtainRight && hasCenter) return parts;
        Log::Error(
            "[UITransitionLoadingCurtainSO] {} 하위에서 CurtainLeft/CurtainRight/Spine/Txt - Loading/"
            "Txt - Ment/Txt - UUID을 모두 찾을 수 없습니다.",
            root.Name());
        return std::nullopt;
    }
};

/// Plays other transitions on the tagged parts of a window, all together.
class UITransitionCompositeSO final : public Transition {
public:
    using Transition::Transition;

private:
    Task<> Enter(Target target, bool animate) const override {
        return PlayAll(target, &UITransitionSO::PlayShowAsync, animate);
    }
    Task<> Leave(Target target) const override { return PlayAll(target, &UITransitionSO::PlayHideAsync, true); }

    // `play` is the show or the hide method, so one loop serves both directions. A target that is
    // not a window gets no runs, and so a composite given to a tagged part only switches that part
    // on or off.
    Task<> PlayAll(const Target& target, Task<> (UITransitionSO::*play)(Target, bool) const, bool animate) const {
        if (!target.As<UIWindow>()) return {};
        std::vector<Task<>> runs;
        // Inactive parts must be included: a hide switches each part it plays off, and the next
        // show has to find it again.
        for (const auto& part : target->TargetObject().GetComponentsInChildren<UITransitionTarget>(Inactive::Include)) {
            // The first rule with the tag wins, and parts that share a tag all play it. A part
            // with no rule, or whose rule names no transition, is left as it is.
            const auto rule = std::ranges::find(_settings.Rules, part->Tag(), &AnimationRule::TargetTag);
            if (rule == _settings.Rules.end() || !rule->Transition) continue;
            runs.push_back(std::invoke(play, *rule->Transition, part, animate));
        }
        if (_settings.Whole) runs.push_back(std::invoke(play, *_settings.Whole, target, animate));
        // The runs overlap, and the composite is done when the slowest of them is.
        return WhenAll(std::move(runs));
    }
};

}  // namespace

void AnimationRule::Bind(Fields& fields) {
    fields.Value("tag", TargetTag);
    fields.Value("transition", Transition);
}

void TransitionSettings::Bind(Fields& fields) {
    fields.Value("kind", Kind);
    fields.Value("duration", Duration);
    fields.Value("ease", Ease);
    fields.Value("fadeColor", FadeColor);
    fields.Value("scaleFrom", ScaleFrom);
    fields.Value("scaleTo", ScaleTo);
    fields.Value("centerFadeEase", CenterFadeEase);
    fields.Value("whole", Whole);
    fields.Records("rule", Rules);
}

// Each transition gets its own copy of the settings. A new kind needs a case here, since a value
// without one ends in null.
TransitionRef MakeTransition(const TransitionSettings& settings) {
    switch (settings.Kind) {
        case TransitionKind::Fade: return std::make_shared<UITransitionFadeSO>(settings);
        case TransitionKind::FadeBlack: return std::make_shared<UITransitionFadeBlackSO>(settings);
        case TransitionKind::Scale: return std::make_shared<UITransitionScaleSO>(settings);
        case TransitionKind::LoadingCurtain: return std::make_shared<UITransitionLoadingCurtainSO>(settings);
        case TransitionKind::Composite: return std::make_shared<UITransitionCompositeSO>(settings);
    }
    return nullptr;
}

}  // namespace qm
