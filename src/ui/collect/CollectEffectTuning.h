#pragma once

#include "engine/tween/Tween.h"

namespace qm {

class Fields;

/// The feel of the collect effect. Lengths are canvas units and times unscaled seconds.
struct CollectEffectTuning {
    void Bind(Fields& fields);

    // Icons that burst out and fly home.
    int MaxSpawnCount = 20;
    float BurstRadius = 140;
    /// The span over which the icons set off.
    float BurstSpawnDuration = 0.4f;
    float BurstSpeed = 560;
    Easing BurstEase = Easing::OutQuad;
    float LingerDuration = 0.05f;
    float HomingSpeed = 1200;
    Easing HomingEase = Easing::InQuad;
    float SpawnScaleDuration = 0.12f;
    Easing SpawnScaleEase = Easing::OutBack;
    float MinDelay = 0;
    float MaxDelay = 0.08f;
    float MinScale = 0.85f;
    float MaxScale = 1.1f;

    // Icons and texts that rise and fade.
    float FloatUpAppearDuration = 0.3f;
    Easing FloatUpAppearEase = Easing::OutBack;
    float FloatUpDistance = 200;
    float FloatUpMoveDuration = 1.2f;
    Easing FloatUpMoveEase = Easing::OutQuad;
    float FloatUpFadeDuration = 0.8f;
    float FloatUpFadeDelay = 0.4f;
    int FloatUpMaxCount = 10;
    float FloatUpSpawnInterval = 0.15f;
};

}  // namespace qm
