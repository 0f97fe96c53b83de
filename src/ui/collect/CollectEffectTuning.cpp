/*
 * Reads the settings of the collect effect from scene fields.
 */
#include "ui/collect/CollectEffectTuning.h"

#include "engine/scene/Fields.h"

namespace qm {

// The manager passes its own fields here, so these keys share one set with the manager's and must
// stay distinct from them.
void CollectEffectTuning::Bind(Fields& fields) {
    fields.Value("maxSpawnCount", MaxSpawnCount);
    fields.Value("burstRadius", BurstRadius);
    fields.Value("burstSpawnDuration", BurstSpawnDuration);
    // With the default values, covering the burst radius of 140 at a speed of 560 takes 0.25
    // seconds.
    fields.Value("burstSpeed", BurstSpeed);
    fields.Value("burstEase", BurstEase);
    fields.Value("lingerDuration", LingerDuration);
    fields.Value("homingSpeed", HomingSpeed);
    fields.Value("homingEase", HomingEase);
    fields.Value("spawnScaleDuration", SpawnScaleDuration);
    fields.Value("spawnScaleEase", SpawnScaleEase);
    fields.Value("minDelay", MinDelay);
    fields.Value("maxDelay", MaxDelay);
    fields.Value("minScale", MinScale);
    fields.Value("maxScale", MaxScale);
    fields.Value("floatUpAppearDuration", FloatUpAppearDuration);
    fields.Value("floatUpAppearEase", FloatUpAppearEase);
    fields.Value("floatUpDistance", FloatUpDistance);
    fields.Value("floatUpMoveDuration", FloatUpMoveDuration);
    fields.Value("floatUpMoveEase", FloatUpMoveEase);
    // By default this 0.8 and the fade delay of 0.4 add up to the move duration of 1.2, so
    // changing one of them alone breaks that match.
    fields.Value("floatUpFadeDuration", FloatUpFadeDuration);
    fields.Value("floatUpFadeDelay", FloatUpFadeDelay);
    fields.Value("floatUpMaxCount", FloatUpMaxCount);
    fields.Value("floatUpSpawnInterval", FloatUpSpawnInterval);
}

}  // namespace qm
