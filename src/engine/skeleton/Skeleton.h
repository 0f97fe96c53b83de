#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/draw/Affine2.h"
#include "engine/skeleton/SkeletonData.h"

namespace qm {

/// One posed and dressed instance of a skeleton's data. Positions are in its own units, y up, mirrored by its scale.
class Skeleton {
public:
    /// A picture of the current skin, dyed and placed on its slot's bone.
    struct Picture {
        int Sprite = 0;
        qm::Color Color = Colors::White;
        Affine2 Placement;
    };

    /// Starts in the setup pose, wearing the skin "default" if there is one.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }

    const qm::Skin& Skin() const { return _skin; }
    /// Wears `skin` over the skin "default".
    void SetSkin(qm::Skin skin);
    /// False, and no change, when there is no such skin.
    bool SetSkin(std::string_view name);

    qm::Color Color() const { return _color; }
    void SetColor(qm::Color color) { _color = color; }
    /// -1 mirrors the skeleton.
    float ScaleX() const { return _scaleX; }
    void SetScaleX(float scale) { _scaleX = scale; }

    /// The channels, for whoever poses the skeleton; `PlaceBones` makes a change take effect.
    std::vector<float>& Pose() { return _pose; }
    float Channel(int bone, BoneChannel channel) const { return _pose[SkeletonData::ChannelOf(bone, channel)]; }
    float Channel(int slot, SlotChannel channel) const { return _pose[_data->ChannelOf(slot, channel)]; }
    void SetToSetupPose();
    void PlaceBones();

    std::optional<int> FindBone(std::string_view name) const { return _data->FindBone(name); }
    Vec2 BonePosition(int bone) const { return ArtToLocal() * _bones[bone].Origin; }
    /// The bone's own scale, without its parents'.
    Vec2 BoneScale(int bone) const { return {Channel(bone, BoneChannel::ScaleX), Channel(bone, BoneChannel::ScaleY)}; }
    /// From the pixels of art on a bone to the skeleton's units.
    Affine2 BoneToLocal(int bone) const { return ArtToLocal() * _bones[bone]; }

    /// What a slot shows now. A name that the skin lacks for this slot shows the slot's main attachment.
    const std::vector<Picture>& PicturesOf(int slot) const;

private:
    struct Worn {
        int Name = 0;
        std::vector<Picture> Pictures;
    };

    Affine2 ArtToLocal() const { return Affine2::Scale(Vec2(_scaleX, -1) / _data->PixelsPerUnit); }
    Affine2 LocalTransform(int bone, const Affine2& parent) const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<float> _pose;
    std::vector<Affine2> _bones;
    qm::Skin _skin;
    /// The skin's attachments by slot, ready to draw.
    std::vector<std::vector<Worn>> _worn;
    qm::Color _color = Colors::White;
    float _scaleX = 1;
};

}  // namespace qm
