#pragma once

#include <span>
#include <string>
#include <vector>

namespace qm {

/// How a value travels from the key before to this one.
enum class KeyEase { Smooth, Linear, In, Out, Step };

/// A movement of one channel of a pose, added to whatever else the clip does to that channel.
struct ClipCurve {
    struct Key {
        float Time = 0;
        float Value = 0;
        KeyEase Ease = KeyEase::Smooth;
    };

    int Channel = 0;
    /// Without keys the curve is a sine wave of this height.
    float WaveHeight = 0;
    std::vector<Key> Keys;
    /// Repeats per clip, and the fraction of a repeat by which the curve runs late.
    float Repeats = 1;
    float Lag = 0;

    /// Key times and `progress` are fractions of the clip.
    float Sample(float progress) const;
};

/// Changes of a channel that cannot be blended: the attachment that a slot shows, or its layer.
struct ClipSwitch {
    struct Key {
        float Time = 0;
        float Value = 0;
        /// The channel is left to the tracks below until the next key.
        bool Yields = false;
    };

    int Channel = 0;
    std::vector<Key> Keys;
};

/// A named moment of a clip, reported to whoever listens to the animation state.
struct ClipEvent {
    float Time = 0;
    std::string Name;
};

/// A named movement. It takes over the channels that it mentions and leaves the others alone.
struct AnimationClip {
    struct Hold {
        int Channel = 0;
        float Value = 0;
    };

    std::string Name;
    float Duration = 0;
    /// Every blendable channel of the clip, with the value that its curves move around.
    std::vector<Hold> Holds;
    std::vector<ClipCurve> Curves;
    std::vector<ClipSwitch> Switches;
    std::vector<ClipEvent> Events;

    void Apply(float time, std::span<float> pose) const;
};

}  // namespace qm
