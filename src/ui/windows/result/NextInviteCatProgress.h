#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace qm {

class Slider;
class UICatSpine;

/// The way from one level that offers a cat to the next: a bar with a point for each level.
class NextInviteCatProgress final : public Component {
public:
    /// Moves the bar on to the level just cleared, whose point then lights up.
    void Show(int clearedLevel);
    void Clear();

private:
    struct NextInviteCatPointView {
        int Level = 0;
        Handle<SceneObject> Point;
        Handle<SceneObject> TwinkleParticleObject;
    };

    void Bind(Fields& fields) override;
    void AddPoint(int level, float share);
    void LightUpTo(int level);
    void ShowNextCat();

    Handle<Slider> _nextInviteCatSlider;
    Handle<SceneObject> _nextInviteCatPointGroup;
    Handle<SceneObject> _nextInviteCatPointTemplate;
    /// The cat the next offer brings: a shadow, or a missing cat in its bus uniform when one is on its way home.
    Handle<UICatSpine> _nextCatSpine;
    std::vector<NextInviteCatPointView> _nextInviteCatPointViews;
    Tween _sliding;
};

}  // namespace qm
