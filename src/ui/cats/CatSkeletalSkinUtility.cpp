/*
 * Builds one skin for a cat by adding the skeleton's named skins one after another: the kind's
 * base, the body shape, the tail length, then the costumes in the order given. The parts to hide
 * are collected on the way and taken off at the end. ApplyMergedSkin sets the result on the
 * skeleton only when it is complete, so a failure changes nothing. ApplySilhouette runs the same
 * merge without costumes and adds one more skin on top.
 */
#include "ui/cats/CatSkeletalSkinUtility.h"

#include <fmt/format.h>
#include <set>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "engine/skeleton/Skeleton.h"

namespace qm {
namespace {

constexpr std::string_view SilhouetteSkinName = "shape/silhouette";

std::string_view ResolveBodyShapeSkinName(CatBodyShape shape) {
    if (shape == CatBodyShape::Fat) return "shape/template_shape_fat";
    if (shape == CatBodyShape::Slim) return "shape/template_shape_slim";
    // Any other shape has no template; Merge takes the empty name as nothing to add and gives no
    // warning.
    return {};
}

std::string_view ResolveTailLengthSkinName(CatTailLength length) {
    if (length == CatTailLength::Long) return "shape/template_shape_tail_long";
    if (length == CatTailLength::Short) return "shape/template_shape_tail_short";
    return {};
}

std::string ResolveSkeletalSkinName(const CatSkinData& costume) {
    // A costume in the effect slot is left out whatever its effect type, so it adds nothing to the
    // merged skin.
    if (costume.EffectType != CatSkinEffectType::SkeletalSkinMerge || costume.SlotType == CatSkinSlotType::Effect) {
        return {};
    }
    return fmt::format("skin_{}/{}", ToLower(EnumName(costume.SlotType)), costume.Index);
}

/// An empty name is nothing to merge. `role` begins the warning for a skin that the skeleton lacks.
bool Merge(Skin& combined, const SkeletonData& data, std::string_view name, std::string_view role) {
    if (name.empty()) return false;
    const Skin* skin = data.FindSkin(name);
    if (!skin) {
        Log::Warning("[CatSkeletalSkinUtility] {} skin not found. skin={}", role, name);
        return false;
    }
    combined.Add(*skin);
    return true;
}

bool IsBaseSlotOfPart(std::string_view slotName, CatPart part) {
    // Compares only what stands before the first underscore, or the whole name if there is none.
    // For a part named Tail, the slots "tail" and "tail_front" match, but "tailtip" does not.
    return slotName.substr(0, slotName.find('_')) == ToLower(EnumName(part));
}

void RemoveHiddenParts(Skin& combined, const SkeletonData& data, const std::set<CatPart>& parts) {
    for (const CatPart part : parts) {
        for (int slot = 0; slot < std::ssize(data.Slots); ++slot) {
            if (IsBaseSlotOfPart(data.Slots[slot].Name, part)) combined.RemoveAttachments(slot);
        }
    }
}

}  // namespace

bool CatSkeletalSkinUtility::ApplyMergedSkin(Skeleton* skeleton, int catId, std::span<const int> equippedSkinIds,
                                             CatBodyShape bodyShape, CatTailLength tailLength) {
    if (!skeleton || catId <= 0) return false;
    const SkeletonData& data = skeleton->Data();

    Skin combined;
    combined.Name = fmt::format("cat_combined/{}", catId);
    // Only the base is essential. The merges after it ignore their result, so a missing shape or
    // costume skin costs a warning and not the whole cat.
    if (!Merge(combined, data, fmt::format("cat/{}", catId), "Base")) return false;
    Merge(combined, data, ResolveBodyShapeSkinName(bodyShape), "Shape template");
    Merge(combined, data, ResolveTailLengthSkinName(tailLength), "Shape template");

    std::set<CatPart> hiddenParts;
    for (const int skinId : equippedSkinIds) {
        const CatSkinData* costume = GameDataContainer::CatSkinsByIndex().Find(skinId);
        if (!costume) continue;
        // Collected before the merge and apart from it, so a costume with no skin to add still
        // hides its parts.
        hiddenParts.insert(costume->HiddenParts.begin(), costume->HiddenParts.end());
        Merge(combined, data, ResolveSkeletalSkinName(*costume), "Attachment");
    }
    // Must come after all the merges, because a costume later in the list could otherwise fill a
    // slot that an earlier one had cleared.
    RemoveHiddenParts(combined, data, hiddenParts);

    skeleton->SetSkin(std::move(combined));
    return true;
}

bool CatSkeletalSkinUtility::ApplySilhouette(Skeleton* skeleton, int catId) {
    // Tested first, because ApplyMergedSkin below changes the skeleton; finding the skin missing
    // after that would leave the cat in its ordinary look.
    if (!skeleton || !skeleton->Data().FindSkin(SilhouetteSkinName)) return false;
    if (!ApplyMergedSkin(skeleton, catId, {}, CatBodyShape::Normal, CatTailLength::Normal)) return false;
    Skin silhouette = skeleton->Skin();
    Merge(silhouette, skeleton->Data(), SilhouetteSkinName, "Silhouette");
    skeleton->SetSkin(std::move(silhouette));
    return true;
}

}  // namespace qm
