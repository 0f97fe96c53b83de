#include "engine/canvas/pointer/PressRule.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/SceneObject.h"

namespace qm {
namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
constexpr double LongAgo = -std::numeric_limits<double>::infinity();
/// How far back the moments of frames and presses are kept: longer than any rule looks.
constexpr double MemorySeconds = 10;

/// What a press at a point lands on.
struct Landing {
    Handle<SceneObject> Place;
    /// Where a run on it goes on: the place's rectangle on the screen, or the whole screen for a world view.
    Rect Area{};
    /// Its stand stamp: when the first frame that drew it as it is now was presented.
    double StandSince = LongAgo;
    bool IsReachable = true;
    bool IsWorldView = false;

    /// For the log only: a frame's looks ask the rule of every control, and must not pay for names.
    std::string Name() const {
        if (!IsWorldView) return Place ? Place->Path() + (IsReachable ? "" : ", which takes no input") : "nothing";
        if (!IsReachable) return "no world view";
        return Place ? "the world view of " + Place->Path() : "the world";
    }
};

enum class Reason { Stood, ReachesNothing, Asking, Echo, NotYetDrawn, TooNew };

struct Judgement {
    PressVerdict Verdict = PressVerdict::Taken;
    Reason Why = Reason::Stood;
    double Moment = 0;
    double StandSince = 0;
    double RunBeganAt = 0;

    bool IsEcho() const { return Why == Reason::Echo; }

    std::string Describe() const {
        switch (Why) {
            case Reason::Stood: return "it stood";
            case Reason::ReachesNothing: return "it reaches nothing";
            case Reason::Asking: return "a window asked for is on its way";
            case Reason::Echo:
                return fmt::format("an echo of the run begun at {:.3f} s: it came at {:.3f} s", RunBeganAt, StandSince);
            case Reason::NotYetDrawn: return "it was not yet drawn";
            case Reason::TooNew: return fmt::format("it had stood {:.3f} s", Moment - StandSince);
        }
        return {};
    }
};

struct JudgedPress {
    int FingerId;
    double PressedAt;
    PressVerdict Verdict;
    Handle<SceneObject> Place;
    bool IsWorldView;
    /// Still down, as the last frame showed it.
    bool IsSeen = true;
};

struct Run {
    Handle<SceneObject> Place;
    bool IsOnWorld = false;
    Rect Area{};
    double BeganAt = 0;
    bool LastWasEcho = false;
};

struct Ask {
    double From;
    double Until = Never;
};

/// The moment at which each of the last frames began, by frame count: what a frame's drawing is stamped with. A ring,
/// so that a frame in which nothing happens allocates nothing.
class FrameStarts {
public:
    void Add(int64_t frame, double startedAt) {
        _starts[Slot(frame)] = {frame, startedAt};
        _latest = frame;
    }

    /// When that frame began; none for a frame to come, and long ago for one older than the ring.
    double StartOf(int64_t frame) const {
        if (!_latest || frame > *_latest) return Never;
        const auto& [kept, startedAt] = _starts[Slot(frame)];
        return kept == frame ? startedAt : LongAgo;
    }

private:
    /// Far more frames than the rule ever looks back over, at any frame rate that the game runs at.
    static constexpr size_t Capacity = 4096;

    static size_t Slot(int64_t frame) { return static_cast<size_t>(frame) % Capacity; }

    std::array<std::pair<int64_t, double>, Capacity> _starts{};
    std::optional<int64_t> _latest;
};

struct RuleState {
    FrameStarts Frames;
    std::vector<JudgedPress> Down;
    /// The first finger's recent press moments, oldest first.
    std::deque<double> Presses;
    std::optional<Run> CurrentRun;
    std::deque<Ask> Asks;
    PressRule::WorldView World;
    bool HasWorldView = false;
};

ProcessState<RuleState> state;

/// When what changed in that frame was first on the screen: at the start of the next frame. Not yet, before it.
double StampOfFrame(int64_t frame) {
    return state->Frames.StartOf(frame + 1);
}

bool HasPointerHandler(const SceneObject& object) {
    return std::ranges::any_of(object.ComponentList(), [](const auto& component) {
        return component->IsActiveAndEnabled() && dynamic_cast<const IPointerHandler*>(component.get());
    });
}

SceneObject* PlaceOf(SceneObject& hit) {
    for (SceneObject* object = &hit; object; object = object->ParentPointer()) {
        if (HasPointerHandler(*object)) return object;
    }
    return &hit;
}

/// Whether a group above it, or its own, is switched off for input and, where asked, still catches fingers.
bool IsInSwitchedOffGroup(const SceneObject& object, bool catchingFingers = false) {
    for (const SceneObject* up = &object; up; up = up->ParentPointer()) {
        const auto group = up->GetComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->IsInteractable() && (!catchingFingers || group->BlocksRaycasts()))
            return true;
    }
    return false;
}

Rect ScreenAreaOf(const SceneObject& object) {
    if (const auto rect = object.GetComponent<UIRect>()) return rect->ScreenBounds();
    const Vec2 center = UIRect::ScreenCenterOf(object);
    return {center, center};
}

Rect WholeScreen() {
    return {Vec2(0), Vec2(Screen::Size())};
}

Landing LandingOn(const SceneObject& place) {
    return {.Place = const_cast<SceneObject*>(&place),
            .Area = ScreenAreaOf(place),
            .StandSince = PressRule::StandSince(place)};
}

SceneObject* CurrentWorldView() {
    return state->World ? state->World() : nullptr;
}

/// A world view is one place the size of the screen, however large its object.
Landing LandingOnWorldView(const SceneObject& view) {
    Landing landing = LandingOn(view);
    landing.Area = WholeScreen();
    landing.IsWorldView = true;
    return landing;
}

Landing LandAt(Vec2 point) {
    if (const std::optional<UIHit> hit = UIRaycast::Topmost(point); hit && hit->Object) {
        if (!hit->AcceptsInput || IsInSwitchedOffGroup(*hit->Object)) {
            return {.Place = hit->Object, .Area = ScreenAreaOf(*hit->Object), .IsReachable = false};
        }
        SceneObject* place = PlaceOf(*hit->Object);
        SceneObject* view = CurrentWorldView();
        // What takes no finger of its own within the world view, as the board's picture, is the world view.
        if (!view || HasPointerHandler(*place) || !place->IsWithin(*view)) return LandingOn(*place);
        return LandingOnWorldView(*view);
    }
    // Where nobody says what the world is, the world beneath the canvases has stood all along.
    if (!state->HasWorldView) return {.Area = WholeScreen(), .IsWorldView = true};
    SceneObject* view = CurrentWorldView();
    if (!view) return {.Area = WholeScreen(), .IsReachable = false, .IsWorldView = true};
    return LandingOnWorldView(*view);
}

/// On the run's own place, or on what has come in its place since the run began, or on nothing there (a card going, a
/// screen standing aside): what stood there before is another place, though it lies inside the run's (a button over
/// the world view that a run began on).
bool IsInRun(const Run& run, const Landing& landing, Vec2 point) {
    if (run.Place && run.Place == landing.Place) return true;
    if (run.IsOnWorld && landing.IsWorldView && !run.Place && !landing.Place) return true;
    return (!landing.IsReachable || landing.StandSince > run.BeganAt) && run.Area.Contains(point);
}

/// The latest of the first finger's presses before that moment.
std::optional<double> LastPressBefore(double moment) {
    std::optional<double> last;
    for (const double press : state->Presses) {
        if (press < moment) last = press;
    }
    return last;
}

bool IsAsking(double moment) {
    return std::ranges::any_of(state->Asks, [moment](const Ask& ask) {
        return ask.From <= moment && moment < std::min(ask.Until, ask.From + PressRule::AimSeconds);
    });
}

/// Whether what stands there now came in the place of what the run's finger was tapping, and the finger has not yet
/// paused after it came nor had the time to aim at it.
bool IsEcho(const Landing& landing, double moment, Vec2 point) {
    const auto& run = state->CurrentRun;
    if (!run || !IsInRun(*run, landing, point)) return false;
    const double came = landing.StandSince;
    if (came <= run->BeganAt || came > moment) return false;
    const std::optional<double> lastBeforeCame = LastPressBefore(came);
    if (!lastBeforeCame || *lastBeforeCame < run->BeganAt || came - *lastBeforeCame >= PressRule::RunGapSeconds) {
        return false;
    }
    const double previous = LastPressBefore(moment).value_or(LongAgo);
    return moment < std::max(came, previous) + PressRule::RunGapSeconds && moment < came + PressRule::AimSeconds;
}

Judgement Assess(const Landing& landing, double moment, Vec2 point) {
    const auto judged = [&](PressVerdict verdict, Reason why) {
        const double runBeganAt = state->CurrentRun ? state->CurrentRun->BeganAt : 0;
        return Judgement{verdict, why, moment, landing.StandSince, runBeganAt};
    };
    if (!landing.IsReachable) return judged(PressVerdict::Refused, Reason::ReachesNothing);
    if (IsAsking(moment)) return judged(PressVerdict::Refused, Reason::Asking);
    if (IsEcho(landing, moment, point)) return judged(PressVerdict::Refused, Reason::Echo);
    if (landing.StandSince > moment) return judged(PressVerdict::Refused, Reason::NotYetDrawn);
    if (moment - landing.StandSince < PressRule::StandSeconds)
        return judged(landing.IsWorldView ? PressVerdict::Early : PressVerdict::Refused, Reason::TooNew);
    return judged(PressVerdict::Taken, Reason::Stood);
}

void Remember(double moment) {
    auto& presses = state->Presses;
    presses.insert(std::ranges::upper_bound(presses, moment), moment);
    while (presses.size() > 2 && presses.front() < presses.back() - MemorySeconds) presses.pop_front();
}

/// A run goes on through its echoes and through presses on its own place each within the gap of the last; a press
/// elsewhere, one after a pause, or one taken after an echo, begins another.
void FollowRun(const Landing& landing, const Judgement& judgement, double moment, Vec2 point) {
    auto& run = state->CurrentRun;
    const bool isInRun = run && IsInRun(*run, landing, point);
    const std::optional<double> previous = LastPressBefore(moment);
    const bool hasPaused = !previous || moment - *previous >= PressRule::RunGapSeconds;
    const bool isTaken = judgement.Verdict == PressVerdict::Taken;
    if (!isInRun || (!judgement.IsEcho() && hasPaused) || (run->LastWasEcho && isTaken)) {
        run = Run{.Place = landing.Place, .IsOnWorld = landing.IsWorldView, .Area = landing.Area, .BeganAt = moment};
    }
    run->LastWasEcho = judgement.IsEcho();
}

const JudgedPress* FindJudged(const Touch& touch) {
    const auto found = std::ranges::find_if(state->Down, [&touch](const JudgedPress& press) {
        return press.FingerId == touch.FingerId && press.PressedAt == touch.PressedAt;
    });
    return found == state->Down.end() ? nullptr : &*found;
}

bool IsAnotherFingerDown(const Touch& press) {
    return std::ranges::any_of(
        state->Down, [&press](const JudgedPress& other) { return other.FingerId != press.FingerId && other.IsSeen; });
}

/// As the frame begins, before anything reads its touches: stamps what the last frame drew, forgets the fingers that
/// have gone, and judges the new presses in the order they came.
void JudgeTheFramesPresses() {
    state->Frames.Add(Time::FrameCount(), Time::UnscaledNow());
    auto& asks = state->Asks;
    while (!asks.empty() && asks.front().Until < Time::UnscaledNow() - MemorySeconds) asks.pop_front();

    const auto touches = Input::Touches();
    std::erase_if(state->Down, [&touches](const JudgedPress& press) {
        return std::ranges::none_of(touches, [&press](const Touch& touch) {
            return touch.FingerId == press.FingerId && touch.PressedAt == press.PressedAt;
        });
    });
    for (JudgedPress& press : state->Down) {
        press.IsSeen = std::ranges::any_of(
            touches, [&press](const Touch& touch) { return touch.FingerId == press.FingerId && touch.IsDown(); });
    }
    if (std::ranges::none_of(touches, [](const Touch& touch) { return touch.Phase == TouchPhase::Began; })) return;
    Canvas::ForceUpdate();
    for (const Touch& touch : touches) {
        if (touch.Phase == TouchPhase::Began) PressRule::Judge(touch);
    }
}

}  // namespace

PressVerdict PressRule::Judge(const Touch& press) {
    if (const JudgedPress* judged = FindJudged(press)) return judged->Verdict;

    if (IsAnotherFingerDown(press)) {
        Log::Debug("[Press] Finger {} at {:.3f} s is a second finger: it reaches no control", press.FingerId,
                   press.PressedAt);
        state->Down.push_back({press.FingerId, press.PressedAt, PressVerdict::SecondFinger, nullptr, false});
        return PressVerdict::SecondFinger;
    }
    const Landing landing = LandAt(press.Position);
    const Judgement judgement = Assess(landing, press.PressedAt, press.Position);
    FollowRun(landing, judgement, press.PressedAt, press.Position);
    Remember(press.PressedAt);
    state->Down.push_back(
        {press.FingerId, press.PressedAt, judgement.Verdict, landing.Place, landing.IsWorldView, press.IsDown()});
    Log::Info("[Press] Finger {} at {:.3f} s ({:.3f} s before its frame) on {}: {}, as {}", press.FingerId,
              press.PressedAt, Time::UnscaledNow() - press.PressedAt, landing.Name(), judgement.Verdict,
              judgement.Describe());
    return judgement.Verdict;
}

bool PressRule::TakesAtLift(const Touch& release) {
    const JudgedPress* judged = FindJudged(release);
    const PressVerdict verdict = judged ? judged->Verdict : Judge(release);
    if (verdict != PressVerdict::Early) return verdict == PressVerdict::Taken;
    const double since = judged && judged->Place ? StandSince(*judged->Place) : LongAgo;
    const bool takes = Time::UnscaledNow() - since >= StandSeconds;
    Log::Debug("[Press] Finger {} lifts {} a view that came at {:.3f} s", release.FingerId,
               takes ? "and is taken by" : "too early from", since);
    return takes;
}

bool PressRule::TakesOn(const Touch& press, const SceneObject& place) {
    Landing landing = LandingOn(place);
    landing.Area = WholeScreen();
    return Assess(landing, press.PressedAt, press.Position).Verdict == PressVerdict::Taken;
}

bool PressRule::WouldTakeAt(Vec2 screenPoint) {
    return WhyRefusedAt(screenPoint).empty();
}

std::string PressRule::WhyRefusedAt(Vec2 screenPoint) {
    Canvas::ForceUpdate();
    const Judgement judgement = Assess(LandAt(screenPoint), Time::UnscaledNow(), screenPoint);
    return judgement.Verdict == PressVerdict::Taken ? std::string() : judgement.Describe();
}

bool PressRule::IsReady(const SceneObject& control) {
    // A closing card catches every finger and does nothing with it. A window covered by a card is left as it looks:
    // the card's dimmer lies over it and takes the press.
    if (IsInSwitchedOffGroup(control, true)) return false;
    Landing landing = LandingOn(control);
    return Assess(landing, Time::UnscaledNow(), landing.Area.Center()).Verdict == PressVerdict::Taken;
}

double PressRule::StandSince(const SceneObject& object) {
    double since = LongAgo;
    for (const SceneObject* up = &object; up; up = up->ParentPointer()) {
        since = std::max(since, StampOfFrame(up->CameInFrame()));
    }
    return since;
}

void PressRule::Renew(const SceneObject& object) {
    object.MarkCame();
}

void PressRule::SetWorldView(WorldView view) {
    state->HasWorldView = static_cast<bool>(view);
    state->World = std::move(view);
}

ScopeGuard PressRule::Asking(double askedAt) {
    state->Asks.push_back({askedAt});
    Log::Debug("[Press] A window is asked for by the press at {:.3f} s", askedAt);
    return ScopeGuard([askedAt] {
        for (Ask& ask : state->Asks) {
            if (ask.From == askedAt && ask.Until == Never) {
                ask.Until = Time::UnscaledNow();
                break;
            }
        }
    });
}

void PressRule::Reset() {
    state.Reset();
}

QM_FRAME_SYSTEM(Input, JudgeTheFramesPresses, -100);

}  // namespace qm
