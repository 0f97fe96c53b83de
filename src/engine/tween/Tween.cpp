/*
 * Keeps the started timelines in one list, advances that list once a frame, and lets `Tween`
 * handles configure and end them through shared pointers. A timeline marked as a step leaves the
 * list at the next sweep, since its sequence drives it from then on. Settings on an empty handle
 * do nothing and return it, so a chain of calls needs no checks.
 */
#include "engine/tween/Tween.h"

#include <vector>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace qm {
namespace {

using detail::Timeline;

/// In the order in which they were made. Callbacks add to it, so it is walked by index.
ProcessState<std::vector<std::shared_ptr<Timeline>>> Running;

// An exception from a callback is logged and control falls through to `End`, so it costs the tween
// that raised it and not the rest of the frame's tweens.
void Advance(Timeline& line) {
    try {
        line.Seek(line.Time() + (line.IsUnscaled ? Time::UnscaledDelta() : Time::Delta()));
        if (!line.IsComplete() && !line.IsOrphaned()) return;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    line.End();
}

void AdvanceTweens() {
    // The count is taken before the walk, so a tween started by a callback gets its first step in
    // the next frame.
    for (size_t i = 0, count = Running->size(); i < count; ++i) {
        // A copy of the pointer, because a callback that starts a tween can make the vector move
        // its elements while this timeline is still in use.
        const std::shared_ptr<Timeline> line = (*Running)[i];
        if (!line->IsStep) Advance(*line);
    }
    // Removal waits until the walk is over, so that no index shifts under it.
    std::erase_if(*Running, [](const auto& line) { return line->IsStep || line->IsOver(); });
}

QM_FRAME_SYSTEM(Animate, AdvanceTweens, -10);

}  // namespace

Tween Tween::Start(TweenOwner target, Seconds duration, Callback begin, std::function<void(float)> apply) {
    Tween tween;
    if (!target.Life || !*target.Life) return tween;
    tween._line = Running->emplace_back(std::make_shared<Timeline>());
    tween._line->Target = tween._line->Owner = target.Life;
    tween._line->Duration = std::fmax(duration, 0.f);
    tween._line->Begin = std::move(begin);
    tween._line->Apply = std::move(apply);
    return tween;
}

Tween Tween::Sequence(TweenOwner owner) {
    return Start(owner, 0.f, nullptr, nullptr);
}

Tween Tween::Append(Tween step) const {
    // Moves the join point to the present end first. With a length of 3 s the step goes in at 3,
    // and a `Join` after it starts at 3 too.
    if (_line) _line->JoinTime = _line->Duration;
    return Join(std::move(step));
}

Tween Tween::Join(Tween step) const {
    return Insert(_line ? _line->JoinTime : 0, std::move(step));
}

Tween Tween::Insert(Seconds at, Tween step) const {
    if (IsActive() && step.IsActive()) {
        _line->AddStep(std::fmax(at, 0.f), step._line);
    } else {
        // A step that cannot be placed is ended, or it would go on playing by itself from the
        // running list.
        step.Kill();
    }
    return *this;
}

Tween Tween::AppendInterval(Seconds duration) const {
    // `std::exchange` hands back the old length, so a later `Join` starts together with the gap: 2
    // s and an interval of 0.5 s give a length of 2.5 and a join time of 2.
    if (_line) _line->JoinTime = std::exchange(_line->Duration, _line->Duration + std::fmax(duration, 0.f));
    return *this;
}

Tween Tween::AppendCallback(Callback callback) const {
    if (_line) _line->JoinTime = _line->Duration;
    return InsertCallback(_line ? _line->Duration : 0, std::move(callback));
}

Tween Tween::InsertCallback(Seconds at, Callback callback) const {
    if (!_line) return *this;
    // The callback rides on an empty sequence and fires when that step completes. The handle
    // serves to pass on the target's life, so the step belongs to the same target as this tween.
    return Insert(at, Sequence(Handle<Timeline>(_line.get(), _line->Target)).OnComplete(std::move(callback)));
}

Tween Tween::SetEase(Easing easing) const {
    if (_line) _line->Curve = easing;
    return *this;
}

Tween Tween::SetDelay(Seconds delay) const {
    if (_line) _line->Delay = std::fmax(delay, 0.f);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (!_line) return *this;
    // Zero counts as one play, while a negative count is kept, as `Forever` is -1.
    _line->Loops = count == 0 ? 1 : count;
    _line->Looping = type;
    return *this;
}

Tween Tween::SetUnscaled(bool isUnscaled) const {
    if (_line) _line->IsUnscaled = isUnscaled;
    return *this;
}

Tween Tween::SetOwner(TweenOwner owner) const {
    if (_line && owner.Life) _line->Owner = owner.Life;
    return *this;
}

Tween Tween::OnUpdate(Callback callback) const {
    if (IsActive() && callback) _line->OnUpdate.push_back(std::move(callback));
    return *this;
}

Tween Tween::OnComplete(Callback callback) const {
    // A callback given to a tween that has already ended is dropped, not called late.
    if (IsActive() && callback) _line->OnComplete.push_back(std::move(callback));
    return *this;
}

Tween Tween::OnKill(Callback callback) const {
    if (IsActive() && callback) _line->OnKill.push_back(std::move(callback));
    return *this;
}

bool Tween::IsActive() const {
    return _line && !_line->IsOver() && !_line->IsOrphaned();
}

float Tween::Duration() const {
    return _line ? _line->Length() : 0;
}

void Tween::Kill(bool complete) const {
    // A callback may well assign to this very handle.
    const std::shared_ptr<Timeline> line = _line;
    if (!line) return;
    if (complete && line->Loops > 0) line->Seek(line->Length());
    line->End();
}

void Tween::Rewind() const {
    const std::shared_ptr<Timeline> line = _line;
    if (!line) return;
    line->Seek(Timeline::BeforeStart);
    line->End();
}

void Tween::KillAll(TweenOwner target, bool complete) {
    for (size_t i = 0, count = Running->size(); i < count; ++i) {
        Tween tween;
        tween._line = (*Running)[i];
        const Timeline& line = *tween._line;
        // Steps are passed over, as they end through their sequence. Tweens that a callback starts
        // during this walk lie beyond the count and survive.
        if (!line.IsStep && (line.Target == target.Life || line.Owner == target.Life)) tween.Kill(complete);
    }
}

Task<> Tween::AsTask() const {
    return _line ? _line->Ended.GetTask() : Task<>();
}

}  // namespace qm
