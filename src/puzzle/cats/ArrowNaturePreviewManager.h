#pragma once

#include <span>

#include "data/types/CatTypes.h"
#include "engine/tween/Tween.h"
#include "puzzle/presentation/ArrowFeedbackController.h"

namespace qm {

class GridArrowBoard;
class SkeletonAnimation;

/// The cat in the middle of the board: a stray struggling in a tangle of yarn, or one of the player's own at its ease.
/// The puzzle's window decides which, and when.
class ArrowNaturePreviewManager final : public Component, public ICenterCatPreview {
public:
    /// None while the scene "Arrow" is not loaded.
    static Handle<ArrowNaturePreviewManager> Instance();
    static bool HasInstance() { return static_cast<bool>(Instance()); }

    /// False, with nothing changed, when there is no such cat.
    bool TryApplyCatSkin(int catId, bool isNewCat, std::span<const int> equippedSkinIds = {},
                         CatBodyShape bodyShape = CatBodyShape::Normal,
                         CatTailLength tailLength = CatTailLength::Normal);
    void SetVisible(bool isVisible);
    /// Frees a stray: its tangle shrinks away.
    void PlayPreviewFrontHideAnimation();
    void ApplyGridCenterPosition();

    Vec3 PreviewBaseScale() const { return Vec3(std::max(_previewScale, 0.01f)); }
    Handle<SceneObject> TryGetPreviewVisualTransform() override;
    void ResetPreviewTransformState() override;
    void ResetPreviewScale();

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    void ApplyPreviewPresentation(bool isNewCat);

    Handle<GridArrowBoard> _board;
    Handle<SkeletonAnimation> _previewSkeletonAnimation;
    /// A child of the cat, so that it shows and grows with it.
    Handle<SceneObject> _previewFrontObject;
    float _previewScale = 2;
    Vec3 _anchorLocalScale{1};
    Tween _previewFrontScaleTween;
};

}  // namespace qm
