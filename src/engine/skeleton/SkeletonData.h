#pragma once

#include "engine/render/image/Sprite.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/Skin.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class BoneChannel { X, Y, Rotate, ScaleX, ScaleY, Bend, Curl, Count };
enum class SlotChannel { Alpha, Show, Layer, Count };

struct BoneData {
    std::string Name;
    std::optional<int> Parent;
    /// A limb turns and stretches so that its top, `Reach` pixels up in its art, lies on this bone.
    std::optional<int> ReachesFor;
    float Reach = 0;
};

struct SlotData {
    std::string Name;
    int Bone = 0;
};

/// Everything in a skeleton file, shared by all the skeletons made from it. See docs/skeletons.md.
///
/// A pose is one flat list of numbers, the channels of each bone and then of each slot. It is in the art's own terms:
/// pixels, y down, clockwise degrees.
struct SkeletonData {
    /// The attachment that slots show until a clip says otherwise, and the name that shows nothing.
    static constexpr int MainAttachment = 0;
    static constexpr int NoAttachment = 1;

    float PixelsPerUnit = 100;
    float DefaultMix = 0;
    /// Parents come before their children.
    std::vector<BoneData> Bones;
    /// From back to front.
    std::vector<SlotData> Slots;
    std::vector<float> SetupPose;
    std::vector<std::string> SpritePaths;
    /// One for each path, once loaded.
    std::vector<SpriteRef> Sprites;
    std::vector<std::string> AttachmentNames{"main", "none"};
    std::vector<std::string> DyeNames;
    std::vector<Skin> Skins;
    std::vector<AnimationClip> Animations;

    /// The skeleton at a resource path, read once. A missing or malformed one is logged and gives none.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);

    std::optional<int> FindBone(std::string_view name) const;
    std::optional<int> FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const AnimationClip* FindAnimation(std::string_view name) const;

    static int ChannelOf(int bone, BoneChannel channel) { return bone * int(BoneChannel::Count) + int(channel); }
    int ChannelOf(int slot, SlotChannel channel) const {
        return int(Bones.size()) * int(BoneChannel::Count) + slot * int(SlotChannel::Count) + int(channel);
    }
};

}  // namespace qm
