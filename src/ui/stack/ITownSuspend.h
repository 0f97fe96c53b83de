#pragma once

namespace qm {

/// Rests the town while nobody can see it. Found through `SceneServices`.
class ITownSuspend {
public:
    virtual ~ITownSuspend() = default;

    /// Whether its drawing or its simulation is stopped.
    virtual bool IsSuspended() const = 0;
    /// Stops both.
    virtual void Suspend() = 0;
    /// Restores the drawing only.
    virtual void BeginResume() = 0;
    /// Restores the drawing and schedules the simulation's restart.
    virtual void CompleteResume() = 0;
    virtual void Resume() = 0;
};

}  // namespace qm
