/*
 * Dresses a skeleton in a skin and places its bones for drawing. SetSkin works out the pictures of
 * every slot once, while PlaceBones must run after each change of the pose. PicturesOf then only
 * looks up the attachment that the pose's Show channel names.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm {
namespace {

/// A limb folded shorter than this pushes its top into the body, where nobody sees it, and keeps its paw round.
constexpr float ShortestReach = 0.8f;

Affine2 Placed(Vec2 position, float degrees, Vec2 scale) {
    if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
    const float sine = std::sin(degrees * DegreesToRadians);
    const float cosine = std::cos(degrees * DegreesToRadians);
    return {Vec2(cosine, sine) * scale.x, Vec2(-sine, cosine) * scale.y, position};
}

std::optional<Color> ColorOf(const AttachmentPicture& picture, const Skin& skin) {
    if (picture.Dyes.empty()) return Colors::White;
    // Dyes are tried in order and the first that the skin has wins; with none of them, Dress
    // leaves the picture out.
    for (const int dye : picture.Dyes) {
        if (const auto found = skin.Dyes.find(dye); found != skin.Dyes.end()) return found->second;
    }
    return std::nullopt;
}

std::vector<Skeleton::Picture> Dress(int slot, const Attachment& attachment, const Skin& skin) {
    const auto scale = skin.SlotScales.find(slot);
    const Affine2 proportions = scale == skin.SlotScales.end() ? Affine2() : Affine2::Scale(scale->second);
    std::vector<Skeleton::Picture> pictures;
    for (const AttachmentPicture& picture : attachment) {
        if (const auto color = ColorOf(picture, skin)) {
            // The proportions go on the left so that they also stretch the offset: 10 pixels at a
            // slot scale of 2 become 20.
            const Affine2 placement = proportions * Placed(picture.Offset, picture.Rotation, picture.Scale);
            pictures.push_back({picture.Sprite, *color, placement});
        }
    }
    return pictures;
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)), _bones(_data->Bones.size()) {
    SetSkin(qm::Skin());
    SetToSetupPose();
}

void Skeleton::SetSkin(qm::Skin skin) {
    _skin = std::move(skin);
    qm::Skin whole;
    if (const qm::Skin* underneath = _data->FindSkin("default"); underneath && _skin.Name != underneath->Name) {
        whole = *underneath;
    }
    whole.Add(_skin);
    _worn.assign(_data->Slots.size(), {});
    for (const auto& [key, attachment] : whole.Attachments) {
        // Colours come from the merged skin, so a dye of the worn skin can also tint pictures of
        // the default one.
        _worn[key.Slot].push_back({key.Name, Dress(key.Slot, *attachment, whole)});
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const qm::Skin* skin = _data->FindSkin(name);
    if (skin) SetSkin(*skin);
    return skin != nullptr;
}

void Skeleton::SetToSetupPose() {
    _pose = _data->SetupPose;
    PlaceBones();
}

void Skeleton::PlaceBones() {
    for (int bone = 0; bone < std::ssize(_bones); ++bone) {
        const auto parentIndex = _data->Bones[bone].Parent;
        // One pass is enough because parents come first. A bone named in ReachesFor must come
        // earlier too, or its placement from the last pass is used.
        const Affine2 parent = parentIndex ? _bones[*parentIndex] : Affine2();
        _bones[bone] = parent * LocalTransform(bone, parent);
    }
}

Affine2 Skeleton::LocalTransform(int bone, const Affine2& parent) const {
    const BoneData& data = _data->Bones[bone];
    const Vec2 position(Channel(bone, BoneChannel::X), Channel(bone, BoneChannel::Y));
    const Vec2 scale = BoneScale(bone);
    if (data.ReachesFor) {
        const Vec2 span = position - parent.Inverse() * _bones[*data.ReachesFor].Origin;
        if (const float length = glm::length(span); length > 0) {
            const Vec2 down = span / length;
            // The limb's y axis runs from its target down to the bone. With a Reach of 50 and a
            // length of 60 it stretches by 1.2, so its top meets the target. At a length of 30 the
            // factor is held at 0.8 instead of 0.6, and the top overshoots by 10. Rotate and
            // ScaleY play no part.
            return {Vec2(down.y, -down.x) * scale.x, down * std::max(length / data.Reach, ShortestReach), position};
        }
    }
    return Placed(position, Channel(bone, BoneChannel::Rotate), scale);
}

// The result refers to a list in _worn, so it lasts only until the next SetSkin.
const std::vector<Skeleton::Picture>& Skeleton::PicturesOf(int slot) const {
    static const std::vector<Picture> Nothing;
    const int name = static_cast<int>(Channel(slot, SlotChannel::Show));
    if (name == SkeletonData::NoAttachment) return Nothing;
    for (const int wanted : {name, SkeletonData::MainAttachment}) {
        const auto found = std::ranges::find(_worn[slot], wanted, &Worn::Name);
        if (found != _worn[slot].end()) return found->Pictures;
    }
    return Nothing;
}

}  // namespace qm
