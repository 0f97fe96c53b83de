/*
 * Plays clips on tracks and mixes them into one flat pose. Update moves each track's time, hands
 * over to queued entries and gathers notices, which it raises once the tracks have settled. Apply
 * rebuilds the pose from the setup pose and adds the fading differences that hide a change of
 * clip. The two meet in the track's flags: Start sets HasChanged, and the next Apply clears it and
 * starts the blends. Entries point at clips inside the shared data, so they are valid only while
 * that data lives.
 */
#include "engine/skeleton/AnimationState.h"

#include "core/Error.h"
#include "engine/skeleton/Skeleton.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm {
namespace {

constexpr int TrackLimit = 16;

/// The track time of `current`, now at `time`, at which `next` takes over.
float HandOverTime(const TrackEntry& current, float time, const TrackEntry& next) {
    if (next.Delay > 0) {
        return next.Delay;
    }
    const float duration = current.Duration();
    // A looping clip is left at the end of its current lap: with a duration of 2 and a time of 3
    // this gives (1 + 1) * 2 = 4. At exactly 4 it gives 6. An empty entry has duration 0 and gives
    // way at once.
    return current.Loop && duration > 0 ? (std::floor(time / duration) + 1) * duration : duration;
}

}  // namespace

float TrackEntry::AnimationTime() const {
    const float duration = Duration();
    if (Loop && duration > 0) {
        return TrackTime - std::floor(TrackTime / duration) * duration;
    }
    return std::clamp(TrackTime, 0.0f, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)), _blends(_data->SetupPose.size()), _shownPose(_data->SetupPose) {}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const AnimationClip* clip = _data->FindAnimation(name);
    return clip ? Replace(NewEntry(track, clip, loop)) : nullptr;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const AnimationClip* clip = _data->FindAnimation(name);
    if (!clip) {
        return nullptr;
    }
    auto entry = NewEntry(track, clip, loop);
    if (!Current(track)) {
        return Replace(entry);
    }
    entry->Delay = delay;
    _tracks[track].Queue.push_back(entry);
    return entry;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    auto entry = NewEntry(track, nullptr, false);
    entry->MixDuration = mixDuration;
    return Replace(entry);
}

void AnimationState::ClearTracks() {
    _tracks.clear();
    std::ranges::fill(_blends, Blend{});
    _hasPlayed = false;
}

TrackEntryPtr AnimationState::Current(int track) const {
    return track >= 0 && track < std::ssize(_tracks) ? _tracks[track].Current : nullptr;
}

TrackEntryPtr AnimationState::NewEntry(int track, const AnimationClip* clip, bool loop) {
    if (track < 0 || track >= TrackLimit) {
        throw OutOfRangeError(fmt::format("There is no animation track {}", track));
    }
    // Grows the list and never shrinks it. Growing can move the tracks, so no Track reference may
    // be held across this call.
    _tracks.resize(std::max<size_t>(_tracks.size(), track + 1));
    auto entry = std::make_shared<TrackEntry>();
    entry->Clip = clip;
    entry->TrackIndex = track;
    entry->Loop = loop;
    entry->MixDuration = _data->DefaultMix;
    return entry;
}

TrackEntryPtr AnimationState::Replace(TrackEntryPtr entry) {
    Track& track = _tracks[entry->TrackIndex];
    track.Queue.clear();
    Start(track, entry);
    return entry;
}

void AnimationState::Start(Track& track, TrackEntryPtr entry) {
    track.Current = std::move(entry);
    track.HasChanged = true;
    track.HasCompleted = false;
}

void AnimationState::Update(float deltaSeconds) {
    deltaSeconds *= _timeScale;
    if (_blendsRemaining > 0) {
        _blendsRemaining -= deltaSeconds;
        for (Blend& blend : _blends) {
            blend.Remaining -= deltaSeconds;
        }
    }
    for (Track& track : _tracks) {
        if (track.Current) {
            // Shown is set by Apply, so clips that are set before the first Apply replace each
            // other without a blend.
            _hasPlayed |= track.Shown != nullptr;
            Advance(track, deltaSeconds);
        }
    }
    RaiseNotices();
}

void AnimationState::Advance(Track& track, float deltaSeconds) {
    while (true) {
        TrackEntry& entry = *track.Current;
        const float from = entry.TrackTime;
        const float to = from + deltaSeconds * entry.TimeScale;
        const float handOver = track.Queue.empty() ? Infinity : HandOverTime(entry, from, *track.Queue.front());
        // The inner max keeps a delay that has already passed from pulling the time back.
        entry.TrackTime = std::min(to, std::max(from, handOver));
        NoteProgress(track, from);
        if (to < handOver) {
            return;
        }
        // Unspent time goes to the next entry. From 0.9, with a step of 0.3, a scale of 2 and a
        // hand-over at 1.0, `to` is 1.5 and (1.5 - 1.0) / 2 = 0.25 seconds remain. This must come
        // before Start, which may free the entry.
        deltaSeconds = entry.TimeScale > 0 ? (to - entry.TrackTime) / entry.TimeScale : 0;
        Start(track, track.Queue.front());
        track.Queue.erase(track.Queue.begin());
    }
}

void AnimationState::NoteProgress(Track& track, float from) {
    const TrackEntryPtr& entry = track.Current;
    if (!entry->Clip || track.HasCompleted) {
        return;
    }
    const float duration = entry->Duration();
    const bool loops = entry->Loop && duration > 0;
    const float lapStart = loops ? std::floor(from / duration) * duration : 0;
    const float to = entry->TrackTime - lapStart;
    const auto noteEvents = [&](float first, float end) {
        for (const ClipEvent& moment : entry->Clip->Events) {
            if (moment.Time >= first && moment.Time < end) {
                _notices.push_back({entry, &moment});
            }
        }
    };

    const bool endsLap = loops ? std::floor(entry->TrackTime / duration) > std::floor(from / duration) : to >= duration;
    // Infinity takes in events at the clip's very end. With a looping clip of 1 second, a step
    // from 0.9 to 1.2 notes the events from 0.9 on, then the completion, then the events from 0 up
    // to 0.2.
    noteEvents(from - lapStart, endsLap ? Infinity : to);
    if (endsLap) {
        _notices.push_back({entry, nullptr});
        track.HasCompleted = !loops;
        if (loops) {
            noteEvents(0, entry->AnimationTime());
        }
    }
}

void AnimationState::RaiseNotices() {
    if (_notices.empty()) {
        return;
    }
    // The list is emptied before the first call, so a listener that calls Update raises its own
    // notices without disturbing this loop.
    for (const Notice& notice : std::exchange(_notices, {})) {
        if (notice.Moment) {
            OnEvent.Raise(notice.Moment->Name);
        } else {
            notice.Entry->OnComplete.Raise();
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    std::vector<float>& pose = skeleton.Pose();
    pose = _data->SetupPose;
    for (const Track& track : _tracks) {
        if (track.Current && track.Current->Clip) {
            track.Current->Clip->Apply(track.Current->AnimationTime(), pose);
        }
    }
    for (Track& track : _tracks) {
        if (!std::exchange(track.HasChanged, false)) {
            continue;
        }
        if (_hasPlayed) {
            // Blends the channels that the old clip leaves as well as those the new one takes. A
            // channel in both is set twice to the same values.
            StartBlends(track.Shown, track.Current->MixDuration, pose);
            StartBlends(track.Current->Clip, track.Current->MixDuration, pose);
        }
        track.Shown = track.Current->Clip;
    }
    if (_blendsRemaining > 0) {
        for (size_t channel = 0; channel < pose.size(); ++channel) {
            if (const Blend& blend = _blends[channel]; blend.Remaining > 0) {
                // Half way through, a quarter of the difference is left: 10 with 0.1 of 0.2
                // seconds remaining adds 2.5. A duration of 0 leaves nothing in Remaining, so it
                // never reaches this division.
                const float left = blend.Remaining / blend.Duration;
                pose[channel] += blend.Difference * left * left;
            }
        }
    }
    _shownPose = pose;
    skeleton.PlaceBones();
}

void AnimationState::StartBlends(const AnimationClip* clip, float duration, const std::vector<float>& pose) {
    if (!clip) {
        return;
    }
    // A blend starts a step in, so that a track which is set anew on every frame still arrives.
    const float remaining = duration * 0.9f;
    // ClipParser makes a hold for each channel that a movement names but none for a switch, so
    // attachments and layers jump instead of blending.
    for (const auto& hold : clip->Holds) {
        _blends[hold.Channel] = {_shownPose[hold.Channel] - pose[hold.Channel], remaining, duration};
    }
    _blendsRemaining = std::max(_blendsRemaining, remaining);
}

}  // namespace qm
