#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "core/Color.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Timeline.h"

namespace qm {

/// What a tween belongs to: anything tracked, by pointer, reference or handle. The tween ends with it.
struct TweenOwner {
    TweenOwner(const Tracked* owner) : Life(owner ? owner->Life() : nullptr) {}
    TweenOwner(const Tracked& owner) : Life(owner.Life()) {}
    template <class T>
    TweenOwner(const Handle<T>& owner) : Life(owner.Life()) {}

    LifeToken Life;
};

/// A running animation, or none. It starts by itself, from whatever value it finds once its delay is over, and runs in
/// scaled time with `Easing::OutQuad` unless told otherwise. Copies refer to the same one; dropping them all does not
/// stop it. It ends silently when its target is destroyed, and one made for a missing target has already ended.
///
/// Awaiting it resumes when it ends, for whatever reason.
class Tween {
public:
    static constexpr int Forever = -1;
    using Callback = std::function<void()>;

    Tween() = default;

    // An object's transform; a component stands for its object.

    static Tween Move(ObjectRef target, Vec2 worldPosition, Seconds duration);
    static Tween LocalMove(ObjectRef target, Vec2 position, Seconds duration);
    static Tween LocalMoveX(ObjectRef target, float x, Seconds duration);
    static Tween LocalMoveY(ObjectRef target, float y, Seconds duration);
    static Tween Scale(ObjectRef target, Vec3 scale, Seconds duration);
    static Tween Scale(ObjectRef target, float scale, Seconds duration) { return Scale(target, Vec3(scale), duration); }
    /// To local angles in degrees, as they stand: from 0 to 720 turns twice.
    static Tween Rotate(ObjectRef target, Vec3 degrees, Seconds duration);
    static Tween Rotate(ObjectRef target, float degreesAboutZ, Seconds duration);
    /// Adds `punch` to the scale and springs back, `vibrato` swings a second. `elasticity` is how far, from 0 to 1, it
    /// swings past the scale that it began with.
    static Tween PunchScale(ObjectRef target, Vec3 punch, Seconds duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchScale(ObjectRef target, float punch, Seconds duration, int vibrato = 10, float elasticity = 1) {
        return PunchScale(target, Vec3(punch), duration, vibrato, elasticity);
    }
    /// Like `Shake`, this moves the anchored position of an object on a canvas and the local one of any other.
    static Tween MoveBy(ObjectRef target, Vec2 offset, Seconds duration);
    /// Jerks the position to and fro, ever less, along the axes that have strength.
    /// Each jerk strays by up to `randomness` degrees from straight back.
    static Tween Shake(ObjectRef target, Vec2 strength, Seconds duration, int vibrato = 10, float randomness = 90);

    // An object's `UIRect`.

    static Tween AnchoredMove(ObjectRef target, Vec2 position, Seconds duration);
    static Tween AnchoredMoveX(ObjectRef target, float x, Seconds duration);
    static Tween AnchoredMoveY(ObjectRef target, float y, Seconds duration);
    static Tween Resize(ObjectRef target, Vec2 size, Seconds duration);

    // Any component.

    /// The alpha of a group, or of anything that has a colour.
    template <class T>
    static Tween Fade(Handle<T> target, float alpha, Seconds duration) {
        if constexpr (requires { target->SetAlpha(alpha); }) {
            return Property(target, &T::Alpha, &T::SetAlpha, alpha, duration);
        } else {
            const auto set = [](T& faded, float value) { faded.SetColor(faded.Color().WithAlpha(value)); };
            return Property(target, [](T& faded) { return faded.Color().A; }, set, alpha, duration);
        }
    }
    template <class T>
    static Tween Tint(Handle<T> target, Color color, Seconds duration) {
        return Property(target, &T::Color, [](T& tinted, Color value) { tinted.SetColor(value); }, color, duration);
    }
    /// `Tween::Property(_slider, &Slider::Value, &Slider::SetValue, 1.f, 300ms)`
    template <class T, class Get, class Set, class V>
    static Tween Property(Handle<T> target, Get get, Set set, V to, Seconds duration) {
        return To(
            target, [=] { return std::invoke(get, *target); }, [=](V value) { std::invoke(set, *target, value); }, to,
            duration);
    }

    // Plain values: numbers, vectors and colours.

    /// From what `get` gives when it starts.
    template <class Get, class Set, class V = std::decay_t<std::invoke_result_t<Get>>>
    static Tween To(TweenOwner owner, Get get, Set set, std::type_identity_t<V> to, Seconds duration) {
        const auto from = std::make_shared<V>();
        return Start(
            owner, duration, [=] { *from = get(); },
            [=](float eased) { set(eased == 1 ? to : static_cast<V>(*from + (to - *from) * eased)); });
    }
    template <class Set>
    static Tween Value(TweenOwner owner, float from, float to, Seconds duration, Set set) {
        return To(owner, [from] { return from; }, std::move(set), to, duration);
    }

    // Sequences. A step keeps its own delay, ease and loops, and takes its time from the sequence.

    static Tween Sequence(TweenOwner owner);
    /// After everything so far.
    Tween Append(Tween step) const;
    /// Together with the step last appended.
    Tween Join(Tween step) const;
    Tween Insert(Seconds at, Tween step) const;
    Tween AppendInterval(Seconds duration) const;
    Tween AppendCallback(Callback callback) const;
    Tween InsertCallback(Seconds at, Callback callback) const;

    // Settings.

    Tween SetEase(Easing easing) const;
    Tween SetDelay(Seconds delay) const;
    /// How many times it plays in all, or `Forever`.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetUnscaled(bool isUnscaled = true) const;
    /// Makes it end with, and be killed through, something besides its target.
    Tween SetOwner(TweenOwner owner) const;
    Tween OnUpdate(Callback callback) const;
    Tween OnComplete(Callback callback) const;
    /// When it is killed, and after it completes.
    Tween OnKill(Callback callback) const;

    // Control.

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// With its delay and loops.
    float Duration() const;
    /// Stops it where it is or, with `complete`, at its end. An endless tween has no end to go to.
    void Kill(bool complete = false) const;
    /// Kills it, putting back the values that it began with.
    void Rewind() const;
    /// Kills every tween of a target or owner. Those of a transform or rectangle belong to the object.
    static void KillAll(TweenOwner target, bool complete = false);

    Task<> AsTask() const;
    operator Task<>() const { return AsTask(); }
    auto operator co_await() const { return AsTask().operator co_await(); }

private:
    static Tween Start(TweenOwner target, Seconds duration, Callback begin, std::function<void(float)> apply);
    static Tween Displace(ObjectRef target, Seconds duration, std::function<Vec2(float)> offsetAt);

    std::shared_ptr<detail::Timeline> _line;
};

}  // namespace qm
