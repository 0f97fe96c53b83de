#pragma once

#include "core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace qm {

/// What a transition shows and hides: a window, or a tagged part of one.
class ITransitionTarget {
public:
    virtual SceneObject& TargetObject() const = 0;

    /// Runs a transition's tween in unscaled time. The wait ends when the tween does, for whatever reason.
    Task<> AwaitTween(Tween tween) { return _tween = tween.SetUnscaled(); }
    /// Skips to the end of the transition under way, so that two never fight over one target.
    void FinishTween() { Tween(_tween).Kill(true); }

protected:
    ~ITransitionTarget() = default;

private:
    Tween _tween;
};

/// Tags a part of a window, for a composite transition: `<UITransitionTarget tag="Panel"/>`.
class UITransitionTarget final : public Component, public ITransitionTarget {
public:
    const std::string& Tag() const { return _tag; }
    SceneObject& TargetObject() const override { return Object(); }

private:
    void Bind(Fields& fields) override;

    std::string _tag;
};

}  // namespace qm
