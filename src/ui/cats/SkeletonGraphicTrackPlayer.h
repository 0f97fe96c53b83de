#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

class SkeletonGraphic;

/// Starts fixed clips on its object's skeleton each time it is shown.
class SkeletonGraphicTrackPlayer final : public Component {
public:
    /// In a template: `<track index="1" animation="face@blink_loop" loop="true"/>`.
    struct TrackAnimation {
        void Bind(Fields& fields);

        int TrackIndex = 0;
        std::string AnimationName;
        bool IsLooping = true;
    };

    void Play();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { Play(); }

    Handle<SkeletonGraphic> _skeletonGraphic;
    std::vector<TrackAnimation> _tracks;
};

}  // namespace qm
