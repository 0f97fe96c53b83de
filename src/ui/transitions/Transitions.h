#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Math.h"
#include "engine/tween/Easing.h"
#include "ui/transitions/UITransition.h"

namespace qm {

QM_ENUM(TransitionKind, Fade, FadeBlack, Scale, LoadingCurtain, Composite);

/// What a composite plays on the parts that carry a tag.
struct AnimationRule {
    void Bind(Fields& fields);

    std::string TargetTag;
    TransitionRef Transition;
};

/// A file under "Transitions/". Each kind reads the settings that concern it.
struct TransitionSettings {
    void Bind(Fields& fields);

    TransitionKind Kind = TransitionKind::Fade;
    Seconds Duration = 0.25f;
    /// By default out-back for a scale and out-cubic for the rest.
    std::optional<Easing> Ease;
    Color FadeColor = Colors::Black;
    Vec3 ScaleFrom{0};
    Vec3 ScaleTo{1};
    Easing CenterFadeEase = Easing::Linear;
    std::vector<AnimationRule> Rules;
    /// What a composite plays on the window itself, together with its parts.
    TransitionRef Whole;
};

TransitionRef MakeTransition(const TransitionSettings& settings);

}  // namespace qm
