/*
 * Dresses the preview cat, picks its animation and shows the front object for a new cat alone.
 * Applying a skin does not make the cat visible; SetVisible does that separately. Two scales are
 * kept apart, the anchor's from Awake and the skeleton's from the tuned value, and both are put
 * back whenever a skin is applied or visibility changes.
 */
#include "puzzle/cats/ArrowNaturePreviewManager.h"

#include "core/Random.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/scenes/SceneName.h"
#include "puzzle/cats/LevelCatAnimations.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "ui/cats/CatSkeletalSkinUtility.h"

namespace qm {
namespace {

using namespace LevelCatAnimations;

constexpr float PreviewFrontBaseScale = 0.7f;
constexpr float PreviewFrontHideDurationSeconds = 0.2f;
constexpr std::string_view NewCatPreviewAnimationName = AnimStruggle;
constexpr std::string_view ExistingCatPreviewAnimationNames[] = {AnimSitLoop, AnimStandLoop, AnimLoafLoop,
                                                                 AnimKneadLoop};

}  // namespace

QM_COMPONENT(ArrowNaturePreviewManager);

// Searches the scene at every call instead of keeping a pointer, so nothing stale is left after
// the scene unloads. Inactive managers count too.
Handle<ArrowNaturePreviewManager> ArrowNaturePreviewManager::Instance() {
    const Handle<Scene> scene = Scenes::Find(SceneName::Arrow);
    if (!scene) return nullptr;
    const auto managers = scene->FindComponents<ArrowNaturePreviewManager>(Inactive::Include);
    return managers.empty() ? nullptr : managers.front();
}

void ArrowNaturePreviewManager::Bind(Fields& fields) {
    fields.Required("_board", _board);
    fields.Required("_previewSkeletonAnimation", _previewSkeletonAnimation);
    fields.Required("_previewFrontObject", _previewFrontObject);
    fields.Value("_previewScale", _previewScale);
}

void ArrowNaturePreviewManager::Awake() {
    // Must be read before SetVisible, which writes this value back to the object.
    _anchorLocalScale = Object().LocalScale();
    ApplyPreviewPresentation(false);
    SetVisible(false);
}

bool ArrowNaturePreviewManager::TryApplyCatSkin(int catId, bool isNewCat, std::span<const int> equippedSkinIds,
                                                CatBodyShape bodyShape, CatTailLength tailLength) {
    Skeleton* skeleton = _previewSkeletonAnimation->Skeleton();
    // An id of 0 or less is turned away before the skeleton is touched.
    if (catId <= 0 || !CatSkeletalSkinUtility::ApplyMergedSkin(skeleton, catId, equippedSkinIds, bodyShape, tailLength))
        return false;
    ApplyPreviewPresentation(isNewCat);
    // A step of zero time lets the newly set animation pose the skeleton at its start, without
    // moving it on.
    _previewSkeletonAnimation->Advance(0);
    ResetPreviewTransformState();
    return true;
}

void ArrowNaturePreviewManager::ApplyPreviewPresentation(bool isNewCat) {
    // A hide still running would go on shrinking the front object after its scale is set back
    // below.
    _previewFrontScaleTween.Kill();
    _previewFrontObject->SetActive(isNewCat);
    _previewFrontObject->SetLocalScale(PreviewFrontBaseScale);
    const std::string_view animation =
        isNewCat ? NewCatPreviewAnimationName : Random::Shared().Pick(ExistingCatPreviewAnimationNames);
    _previewSkeletonAnimation->State()->SetAnimation(BodyTrack, animation, true);
}

void ArrowNaturePreviewManager::SetVisible(bool isVisible) {
    ResetPreviewTransformState();
    SetActive(_previewSkeletonAnimation, isVisible);
}

void ArrowNaturePreviewManager::PlayPreviewFrontHideAnimation() {
    // For a cat that is not new the front object is off, so this does nothing. Otherwise it
    // shrinks from 0.7 to 0 in 0.2 seconds and stays active at no size until the next
    // presentation.
    if (!_previewFrontObject->IsActiveSelf()) return;
    _previewFrontScaleTween.Kill();
    _previewFrontScaleTween =
        Tween::Scale(_previewFrontObject, 0.f, PreviewFrontHideDurationSeconds).SetEase(Easing::Linear);
}

void ArrowNaturePreviewManager::ApplyGridCenterPosition() {
    // Until the session is initialized, the object stays where it is.
    if (_board->IsSessionInitialized()) Object().SetPosition(_board->Bounds().Center());
}

Handle<SceneObject> ArrowNaturePreviewManager::TryGetPreviewVisualTransform() {
    return &_previewSkeletonAnimation->Object();
}

void ArrowNaturePreviewManager::ResetPreviewTransformState() {
    Object().SetLocalScale(_anchorLocalScale);
    ResetPreviewScale();
}

void ArrowNaturePreviewManager::ResetPreviewScale() {
    _previewSkeletonAnimation->Object().SetLocalScale(PreviewBaseScale());
}

}  // namespace qm
