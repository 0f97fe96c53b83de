/*
 * Puts one cat on the stage, dresses it as the wanted kind and keeps it in a random loop. Setup
 * spawns the cat on first use and reuses it until Cleanup; reactions do nothing before that.
 */
#include "ui/preview/CatPreviewController.h"

#include "core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {

QM_COMPONENT(CatPreviewController);

namespace {

constexpr std::string_view LoopAnimationNames[] = {"behavior@stand_loop", "behavior@sit_loop", "behavior@loaf_loop",
                                                   "behavior@groom_paw_loop", "behavior@knead_loop"};
constexpr std::string_view OneShotAnimationNames[] = {"behavior@stretch_frontpaws_1shot",
                                                      "behavior@jump_surprised_1shot", "behavior@hiss_1shot",
                                                      "behavior@paw_tap_front_1shot", "behavior@paw_hit_1shot"};

}  // namespace

void CatPreviewController::Setup(int catId, bool showsCatIdentity) {
    if (catId < 1) return;
    if (!_cat) _cat = SpawnCat();
    if (!_cat || !_cat->ApplySkin(catId)) return;
    // Set on each Setup, because a reused cat may still be black from a hidden kind.
    _cat->Animation()->Skeleton()->SetColor(showsCatIdentity ? Colors::White : Colors::Black);
    _cat->PlayAnimation(Random::Shared().Pick(LoopAnimationNames), true);
}

void CatPreviewController::PlayRandomReaction() {
    if (!_cat) return;
    Random& random = Random::Shared();
    const std::string_view loop = random.Pick(LoopAnimationNames);
    // The weights 7 and 3 make this a draw out of 10, where a result below 7 plays a one-shot that
    // leads into the loop and the rest only change the loop.
    if (random.Next(OneShotWeight + LoopWeight) < OneShotWeight) {
        _cat->PlayOneShotThenLoop(random.Pick(OneShotAnimationNames), loop);
    } else {
        _cat->PlayAnimation(loop, true);
    }
}

void CatPreviewController::Cleanup() {
    DestroyCat(std::exchange(_cat, nullptr));
}

}  // namespace qm
