/*
 * Turns the text lines of one clip into holds, curves, switches and events. Read handles an event
 * itself; otherwise it passes the rest of the line, once for each named target, to ReadBone or
 * ReadSlot. These pick the channel and end in ReadMovement for numbers that add up or in
 * ReadSwitch for named choices. The clip's Duration must be set before a line is read, because
 * ReadProgress checks and scales times by it. The code after line.Fail relies on that call not
 * returning.
 */
#include "engine/skeleton/ClipParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace qm {
namespace {

template <class T, size_t Count>
std::optional<T> AcceptOneOf(SkeletonLine& line, const std::pair<std::string_view, T> (&choices)[Count]) {
    for (const auto& [word, value] : choices) {
        if (line.Accept(word)) {
            return value;
        }
    }
    return std::nullopt;
}

constexpr std::pair<std::string_view, KeyEase> Eases[] = {
    {"smooth", KeyEase::Smooth}, {"linear", KeyEase::Linear}, {"in", KeyEase::In},
    {"out", KeyEase::Out},       {"step", KeyEase::Step},
};

constexpr std::pair<std::string_view, BoneChannel> BoneChannels[] = {
    {"x", BoneChannel::X},          {"y", BoneChannel::Y},           {"rotate", BoneChannel::Rotate},
    {"width", BoneChannel::ScaleX}, {"height", BoneChannel::ScaleY}, {"bend", BoneChannel::Bend},
    {"curl", BoneChannel::Curl},
};

// Added to a slot's index, this gives a layer between two slots: over slot 3 is 3.5 and under it
// is 2.5, so it ties with no slot.
constexpr std::pair<std::string_view, float> Sides[] = {{"over", 0.5f}, {"under", -0.5f}};

bool IsKey(std::string_view word) {
    return word.find(':') != std::string_view::npos;
}

/// The time and the value of "time:value".
std::pair<std::string_view, std::string_view> SplitKey(std::string_view word) {
    const size_t colon = word.find(':');
    return {word.substr(0, colon), word.substr(colon + 1)};
}

}  // namespace

void ClipParser::Inherit(const AnimationClip& base) {
    for (const auto& hold : base.Holds) {
        // Only the base's distance from the setup pose is added, so holds combine: with a setup
        // value of 10, a base hold of 13 and an own hold of 15, the result is 18.
        HoldOf(hold.Channel) += hold.Value - _data.SetupPose[hold.Channel];
    }
    // Key times are fractions of the clip, so a plain copy stretches them.
    _clip.Curves.insert(_clip.Curves.end(), base.Curves.begin(), base.Curves.end());
    _clip.Switches.insert(_clip.Switches.end(), base.Switches.begin(), base.Switches.end());
}

void ClipParser::Read(SkeletonLine& line) {
    if (line.Accept("event")) {
        const float time = ReadProgress(line, line.Word("the event's time")) * _clip.Duration;
        // Keeps the list in order of time, with events of equal time in the order they were
        // written.
        const auto place = std::ranges::upper_bound(_clip.Events, time, {}, &ClipEvent::Time);
        _clip.Events.insert(place, {time, std::string(line.Word("the event's name"))});
        line.ExpectEnd();
        return;
    }
    const std::string_view targets = line.Word("a bone or slot");
    // The word after the names decides for the whole line whether they are slots or bones, since a
    // slot and a bone may share a name.
    const bool isSlot =
        line.Peek() == "show" || line.Peek() == "over" || line.Peek() == "under" || line.Peek() == "alpha";
    for (const std::string_view name : SplitWords(targets, ",")) {
        const auto target = isSlot ? _data.FindSlot(name) : _data.FindBone(name);
        if (!target) {
            line.Fail(fmt::format("there is no {} '{}'", isSlot ? "slot" : "bone", name));
        }
        // Each target reads the same words from its own copy, so in "a,b x 3 y 4" both targets get
        // both movements.
        SkeletonLine rest = line;
        do {
            isSlot ? ReadSlot(rest, *target) : ReadBone(rest, *target);
        } while (!rest.AtEnd());
    }
}

void ClipParser::ReadBone(SkeletonLine& line, int bone) {
    if (line.Accept("scale")) {
        // One written movement serves both axes, so it is parsed twice from the same place; the
        // second pass moves the caller's line on.
        SkeletonLine again = line;
        ReadMovement(again, SkeletonData::ChannelOf(bone, BoneChannel::ScaleX), 1);
        ReadMovement(line, SkeletonData::ChannelOf(bone, BoneChannel::ScaleY), 1);
        return;
    }
    const auto channel = AcceptOneOf(line, BoneChannels);
    if (!channel) {
        line.Fail(fmt::format("'{}' is not something that a bone does", line.Peek()));
    }
    const bool isScale = channel == BoneChannel::ScaleX || channel == BoneChannel::ScaleY;
    ReadMovement(line, SkeletonData::ChannelOf(bone, *channel), isScale ? 1 : 0);
}

void ClipParser::ReadSlot(SkeletonLine& line, int slot) {
    if (line.Accept("alpha")) {
        ReadMovement(line, _data.ChannelOf(slot, SlotChannel::Alpha), 1);
    } else if (line.Accept("show")) {
        ReadSwitch(line, _data.ChannelOf(slot, SlotChannel::Show),
                   [&](std::string_view name) { return AttachmentNamed(line, name); });
    } else if (const auto side = AcceptOneOf(line, Sides)) {
        ReadSwitch(line, _data.ChannelOf(slot, SlotChannel::Layer),
                   [&](std::string_view name) { return static_cast<float>(SlotNamed(line, name)) + *side; });
    } else {
        line.Fail(fmt::format("'{}' is not something that a slot does", line.Peek()));
    }
}

void ClipParser::ReadMovement(SkeletonLine& line, int channel, float neutral) {
    const auto constant = line.AcceptNumber();
    // The hold is made even without a constant, because AnimationState finds the channels to blend
    // through Holds. A constant counts from neutral: with a setup value of 0.5, a scale of 1.2
    // adds 0.2 and holds 0.7.
    HoldOf(channel) += constant.value_or(neutral) - neutral;

    ClipCurve curve;
    curve.Channel = channel;
    if (line.Accept("wave")) {
        curve.WaveHeight = line.Number();
    } else {
        ReadKeys(line, curve, neutral);
        if (curve.Keys.empty()) {
            if (!constant) {
                line.Fail("a value, a wave or keys must follow");
            }
            return;
        }
    }
    if (line.Accept("times")) {
        // In a clip of 2 seconds with 4 repeats, a key at 0.25 s arrives here as 0.125 and becomes
        // 0.5, the middle of its half-second repeat.
        curve.Repeats = line.Number();
        // Keys are written in seconds of one repeat.
        for (auto& key : curve.Keys) {
            key.Time *= curve.Repeats;
        }
    }
    if (line.Accept("lag")) {
        curve.Lag = line.Number();
    }
    _clip.Curves.push_back(std::move(curve));
}

void ClipParser::ReadKeys(SkeletonLine& line, ClipCurve& curve, float neutral) const {
    while (true) {
        const auto ease = AcceptOneOf(line, Eases);
        if (!IsKey(line.Peek())) {
            if (ease) {
                line.Fail("a key must follow an ease");
            }
            return;
        }
        const auto [time, value] = SplitKey(line.Word("a key"));
        const float progress = ReadProgress(line, time);
        // Times must strictly rise, so no two keys of a curve coincide; ReadSwitch does allow
        // equal times.
        if (!curve.Keys.empty() && progress <= curve.Keys.back().Time) {
            line.Fail("keys must be in order of time");
        }
        curve.Keys.push_back({progress, line.ToNumber(value) - neutral, ease.value_or(KeyEase::Smooth)});
    }
}

void ClipParser::ReadSwitch(SkeletonLine& line, int channel, const std::function<float(std::string_view)>& valueOf) {
    const auto keyOf = [&](float progress, std::string_view word) {
        // A dash is caught before valueOf, which would look it up as a name.
        return word == "-" ? ClipSwitch::Key{progress, 0, true} : ClipSwitch::Key{progress, valueOf(word), false};
    };
    ClipSwitch change{channel, {}};
    if (!IsKey(line.Peek())) {
        change.Keys.push_back(keyOf(0, line.Word("a value")));
    }
    while (IsKey(line.Peek())) {
        const auto [time, value] = SplitKey(line.Word("a key"));
        change.Keys.push_back(keyOf(ReadProgress(line, time), value));
    }
    if (!std::ranges::is_sorted(change.Keys, {}, &ClipSwitch::Key::Time)) {
        line.Fail("keys must be in order of time");
    }
    _clip.Switches.push_back(std::move(change));
}

float ClipParser::ReadProgress(const SkeletonLine& line, std::string_view seconds) const {
    const float time = line.ToNumber(seconds);
    if (time < 0 || time > _clip.Duration) {
        line.Fail(fmt::format("{} s is outside the clip", time));
    }
    // 0.5 s of a 2 second clip gives 0.25. Zero skips the division, so a clip of no length still
    // accepts a key at 0.
    return time > 0 ? time / _clip.Duration : 0;
}

float ClipParser::AttachmentNamed(const SkeletonLine& line, std::string_view name) const {
    const auto found = std::ranges::find(_data.AttachmentNames, name);
    if (found == _data.AttachmentNames.end()) line.Fail(fmt::format("no skin has an attachment '{}'", name));
    return static_cast<float>(found - _data.AttachmentNames.begin());
}

int ClipParser::SlotNamed(const SkeletonLine& line, std::string_view name) const {
    const auto slot = _data.FindSlot(name);
    if (!slot) line.Fail(fmt::format("there is no slot '{}'", name));
    return *slot;
}

float& ClipParser::HoldOf(int channel) {
    const auto found = std::ranges::find(_clip.Holds, channel, &AnimationClip::Hold::Channel);
    if (found != _clip.Holds.end()) {
        return found->Value;
    }
    // A new hold starts at the setup value, so that callers can add to it in any order. The
    // returned reference lasts only until the next hold is added.
    _clip.Holds.push_back({channel, _data.SetupPose[channel]});
    return _clip.Holds.back().Value;
}

}  // namespace qm
