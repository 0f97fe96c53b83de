#pragma once

namespace qm {

/// The hands-off view of the town. In `SceneServices`. A request that does not fit the moment is ignored.
class ISpectateModeControl {
public:
    /// Closes every window until the player taps twice. The camera stays the player's.
    virtual void RequestEnterFromMainButton() = 0;
    /// Behind the title, the camera goes from cat to cat.
    virtual void RequestEnterFromTitleWindow() = 0;
    virtual void StopSpectateForTitleTransition() = 0;
    /// Ends it for somebody who has just aimed the camera, and leaves that aim alone.
    virtual void CancelForExternalFocus() = 0;

protected:
    ~ISpectateModeControl() = default;
};

}  // namespace qm
