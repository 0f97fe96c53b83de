#pragma once

#include <span>
#include <string_view>

#include "data/types/CatTypes.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace qm {

class ParticleSystem;
struct CatSkinData;

/// A cat in a window or a cell. Its template is "Kit/Cat". Track 0 is the body, 1 the face and 2 the tail.
class UICatSpine final : public Component {
public:
    Handle<SkeletonGraphic> Graphic();

    bool ApplySkin(int catId, std::span<const int> equippedSkinIds = {}, CatBodyShape bodyShape = CatBodyShape::Normal,
                   CatTailLength tailLength = CatTailLength::Normal);
    /// The kind's shape in one colour, for a cat that is still to come.
    bool ApplySilhouette(int catId);

    /// A name that the cat lacks changes nothing and gives none, here and below.
    TrackEntryPtr PlayAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntryPtr PlayLoopIfNotPlaying(int trackIndex, std::string_view animationName);
    TrackEntryPtr PlayOneShotThenLoop(int trackIndex, std::string_view oneShotName, std::string_view loopName);

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    AnimationState* FindState();
    /// Tints and poses the skin just put on the skeleton, with the costume's effect if any.
    void ShowAppliedSkin(const CatSkinData* effectCostume);
    void ApplyMoveEffect(const CatSkinData* costume);

    Handle<SkeletonGraphic> _skeletonGraphic;
    /// Laid over the cat's colours, as for the shadow of a cat not met yet.
    Color _tint = Colors::White;
    /// Shows an effect costume, with the material that the costume names.
    Handle<ParticleSystem> _moveEffect;
    int _appliedMoveEffectSkinId = 0;
};

}  // namespace qm
