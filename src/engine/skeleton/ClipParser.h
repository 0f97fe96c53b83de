#pragma once

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonLine.h"

#include <functional>
#include <string_view>

namespace qm {

/// Reads the lines under a `clip` or a `pose` into that clip.
class ClipParser {
public:
    ClipParser(const SkeletonData& data, AnimationClip& clip) : _data(data), _clip(clip) {}

    /// Adds everything that `base` does, stretched to this clip's length.
    void Inherit(const AnimationClip& base);
    void Read(SkeletonLine& line);

private:
    void ReadBone(SkeletonLine& line, int bone);
    void ReadSlot(SkeletonLine& line, int slot);
    /// `neutral` is the written value that changes nothing: 1 for a scale or an alpha, otherwise 0.
    void ReadMovement(SkeletonLine& line, int channel, float neutral);
    void ReadKeys(SkeletonLine& line, ClipCurve& curve, float neutral) const;
    void ReadSwitch(SkeletonLine& line, int channel, const std::function<float(std::string_view)>& valueOf);
    float AttachmentNamed(const SkeletonLine& line, std::string_view name) const;
    int SlotNamed(const SkeletonLine& line, std::string_view name) const;
    float ReadProgress(const SkeletonLine& line, std::string_view seconds) const;
    float& HoldOf(int channel);

    const SkeletonData& _data;
    AnimationClip& _clip;
};

}  // namespace qm
