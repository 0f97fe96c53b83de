/*
 * Loads skeleton data from a resource path and looks up its parts by name. Load parses the file
 * inside the cache's callback and then adds the sprites. The Find methods search their lists from
 * the front, so the first of two equal names wins.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonParser.h"

namespace qm {
namespace {

template <class T>
const T* FindNamed(const std::vector<T>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &T::Name);
    return found == items.end() ? nullptr : &*found;
}

template <class T>
std::optional<int> IndexOfNamed(const std::vector<T>& items, std::string_view name) {
    const T* found = FindNamed(items, name);
    // The distance from the first item is the index, which parents, slots and pose channels use in
    // place of names.
    return found ? std::optional(int(found - items.data())) : std::nullopt;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    return Resources::Cached<const SkeletonData>(path, [path] {
        const auto read = [](std::string_view file) { return Resources::Read(file, ".skel"); };
        auto data = std::make_shared<SkeletonData>(ParseSkeleton(path, read));
        for (const std::string& sprite : data->SpritePaths) {
            // A sprite that fails to load still takes its place in the list, so that Sprites and
            // SpritePaths share their indexes.
            data->Sprites.push_back(Sprite::Load(sprite));
            if (!data->Sprites.back()) Log::Error("{}.skel: there is no sprite '{}'", path, sprite);
        }
        return data;
    });
}

std::optional<int> SkeletonData::FindBone(std::string_view name) const {
    return IndexOfNamed(Bones, name);
}

std::optional<int> SkeletonData::FindSlot(std::string_view name) const {
    return IndexOfNamed(Slots, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    return FindNamed(Skins, name);
}

const AnimationClip* SkeletonData::FindAnimation(std::string_view name) const {
    return FindNamed(Animations, name);
}

}  // namespace qm
