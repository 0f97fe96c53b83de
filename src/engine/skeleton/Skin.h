#pragma once

#include "core/Color.h"
#include "core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qm {

/// One sprite of an attachment, placed on the slot's bone in art pixels.
struct AttachmentPicture {
    /// Index into `SkeletonData::SpritePaths`.
    int Sprite = 0;
    /// The first of these dyes that the skin has colours the picture; if it has none, the picture is left out.
    /// An empty list draws the picture in its own colours.
    std::vector<int> Dyes;
    Vec2 Offset{0, 0};
    float Rotation = 0;
    Vec2 Scale{1, 1};
};

/// What a slot shows: pictures from back to front.
using Attachment = std::vector<AttachmentPicture>;

/// One look of a skeleton: attachments, the dyes that colour them and the proportions of its slots.
struct Skin {
    struct Key {
        int Slot = 0;
        /// Index into `SkeletonData::AttachmentNames`.
        int Name = 0;

        auto operator<=>(const Key&) const = default;
    };

    std::string Name;
    std::map<Key, std::shared_ptr<const Attachment>> Attachments;
    std::map<int, Color> Dyes;
    std::map<int, Vec2> SlotScales;

    /// Takes over everything that `other` has, in place of what this skin had under the same names. Scales multiply.
    void Add(const Skin& other);
    void RemoveAttachments(int slot);
};

}  // namespace qm
