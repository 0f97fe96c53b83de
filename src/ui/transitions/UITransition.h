#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class Fields;
class ITransitionTarget;
class UITransitionSO;

using TransitionRef = std::shared_ptr<const UITransitionSO>;

/// A way of coming and going, shared by all the windows that name it. It switches its target on as a show begins and
/// off as a hide ends; without `animate` it does so at once.
class UITransitionSO : public Shared {
public:
    /// "Fade" is the resource "Transitions/Fade".
    static TransitionRef Load(std::string_view name);

    virtual Task<> PlayShowAsync(Handle<ITransitionTarget> target, bool animate) const = 0;
    virtual Task<> PlayHideAsync(Handle<ITransitionTarget> target, bool animate) const = 0;
};

/// The push or pop under way. An id is empty where there is no such window.
struct TransitionContext {
    std::string PreviousWindowId;
    std::string NextWindowId;
    /// The first push since the game started.
    bool IsFirstWindow = false;
};

/// What a navigation step must be like. One that asks nothing always holds; any other fails without a context.
struct TransitionCondition {
    bool Evaluate(const std::optional<TransitionContext>& context) const;

    bool NeedsFirstWindow = false;
    std::optional<std::string> ExpectedPreviousWindowId;
    std::optional<std::string> ExpectedNextWindowId;
};

/// `<when previous="TitleWindow" show="FadeBlack"/>`: transitions that a window prefers to its usual one.
struct ConditionalTransition {
    void Bind(Fields& fields);

    TransitionCondition Condition;
    TransitionRef ShowTransition;
    TransitionRef HideTransition;
};

}  // namespace qm
