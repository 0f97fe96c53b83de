#pragma once

namespace qm {

/// How often a cat looks up from what it is doing for something to interact with. Times are the caller's seconds.
class CatInteractionCadence {
public:
    static constexpr float MinimumCheckIntervalSeconds = 0.1f;

    CatInteractionCadence(float checkIntervalSeconds, float restingEntryMinDelaySeconds,
                          float postInteractionCooldownSeconds, float postSocialInteractionCooldownSeconds);

    /// In a crowd every cat looks up less often, in proportion.
    static double CalculateCrowdMultiplier(int catCount, int relaxThresholdCatCount);

    /// An attempt that is let through puts off the next, whatever comes of it; a refused one changes nothing.
    bool TryBeginAttempt(float time, bool isCurrentActionEligible, bool isRestingEntryDelayApplied,
                         float currentActionElapsedSeconds, double cadenceMultiplier);
    void NotifyInteractionEnded(float time, bool isSocialInteraction);
    /// After a suspension, so that cooldowns keep what was left of them.
    void OffsetTimeAnchors(float offsetSeconds);
    void NotifyAutonomyResumed(float time);

    float BlockedUntilTime = 0;
    float NextAttemptTime = 0;

private:
    float _checkIntervalSeconds;
    float _restingEntryMinDelaySeconds;
    float _postInteractionCooldownSeconds;
    float _postSocialInteractionCooldownSeconds;
};

}  // namespace qm
