#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Enum.h"
#include "core/Handle.h"
#include "core/async/Task.h"
#include "engine/tween/Easing.h"

namespace qm {

/// `Yoyo` plays every second loop backwards.
QM_ENUM(LoopType, Restart, Yoyo);

namespace detail {

/// What a `Tween` refers to: one animated value, or steps laid out in time, or neither and then just a wait.
class Timeline {
public:
    static constexpr float BeforeStart = -1;

    struct Step {
        float At = 0;
        std::shared_ptr<Timeline> Line;
    };

    /// With its delay and loops.
    float Length() const;
    float Time() const { return _time; }
    bool IsComplete() const { return _isComplete; }
    bool IsOver() const { return _isOver; }
    bool IsOrphaned() const { return !*Target || !*Owner; }

    void AddStep(float at, std::shared_ptr<Timeline> line);
    /// Moves to a time, forwards or back, passing through everything on the way.
    void Seek(float time);
    /// Ends it for good and wakes whoever waits.
    void End();

    /// Runs once, when the delay is over, to read the value to start from.
    std::function<void()> Begin;
    std::function<void(float eased)> Apply;
    std::vector<std::function<void()>> OnUpdate, OnComplete, OnKill;
    TaskSource<> Ended;

    /// It ends with either, and is killed through either.
    LifeToken Target, Owner;
    float Duration = 0;
    float Delay = 0;
    /// Where the last appended step begins.
    float JoinTime = 0;
    /// Below 0 it never ends.
    int Loops = 1;
    LoopType Looping = LoopType::Restart;
    Easing Curve = Easing::OutQuad;
    bool IsUnscaled = false;
    bool IsStep = false;

private:
    void EnterLoop(int loop, bool forwards);
    void Show(float position, bool forwards);
    void Notify(const std::vector<std::function<void()>>& callbacks) const;
    bool IsReversed(int loop) const { return Looping == LoopType::Yoyo && loop % 2 == 1; }

    std::vector<Step> _steps;
    float _time = 0;
    int _loop = 0;
    /// Whether the play head has passed the start, and the end.
    bool _isEntered = false;
    bool _isComplete = false;
    bool _isOver = false;
};

}  // namespace detail
}  // namespace qm
