/*
 * Reads particle settings from template text and evaluates the curves in them. The parsers leave
 * ranges with Min no greater than Max and curve keys in order of time, and LifeCurve::At relies on
 * that order.
 */
#include "engine/particles/ParticleSettings.h"

#include <algorithm>

#include "core/text/Strings.h"
#include "engine/scene/Fields.h"

namespace qm {

void ParseField(std::string_view text, FloatRange& range) {
    Vec2 ends;
    ParseField(text, ends);
    // The ends may be written either way round: "0.8 0.3" also gives 0.3 to 0.8.
    range = {std::min(ends.x, ends.y), std::max(ends.x, ends.y)};
}

void ParseField(std::string_view text, LifeCurve& curve) {
    const std::vector<std::string> words = Split(text, ' ', {.SkipEmpty = true});
    curve.Keys.clear();
    for (const std::string_view word : words) {
        // A bare value gets its time from its place among the words: "0 1 1 0" puts keys at 0,
        // 1/3, 2/3 and 1. A single word sits at 0 and so holds for the whole life.
        Vec2 key(words.size() > 1 ? static_cast<float>(curve.Keys.size()) / (words.size() - 1) : 0, 0);
        const size_t colon = word.find(':');
        if (colon != word.npos) ParseField(word.substr(0, colon), key.x);
        ParseField(colon == word.npos ? word : word.substr(colon + 1), key.y);
        // Equal times are allowed and make a jump: "0:0 0.5:0 0.5:1 1:1" switches from 0 to 1 at
        // 0.5.
        if (!curve.Keys.empty() && key.x < curve.Keys.back().x) throw FormatError("the times of a curve must rise");
        curve.Keys.push_back(key);
    }
}

float LifeCurve::At(float life) const {
    if (Keys.empty()) return 1;
    // Looks for the first key strictly later than `life`, so the two keys used for blending never
    // share a time and InverseLerp has a width to divide by. For "0:0 0.1:1 1:0", a life of 0.55
    // lies halfway between the last two keys and gives 0.5. Outside the keys the nearest end value
    // holds.
    const auto after = std::ranges::find_if(Keys, [life](const Vec2& key) { return key.x > life; });
    if (after == Keys.begin()) return after->y;
    const Vec2 before = *std::prev(after);
    return after == Keys.end() ? before.y : Lerp(before.y, after->y, InverseLerp(before.x, after->x, life));
}

void ParticleBurst::Bind(Fields& fields) {
    fields.Value("_time", Time);
    fields.Value("_count", Count);
    fields.Value("_cycles", Cycles);
    fields.Value("_interval", Interval);
}

// The quoted names belong to the data and need not match the members: Size is read from
// "_startSize". Changing one breaks the templates that use it.
void ParticleSettings::Bind(Fields& fields) {
    fields.Value("_duration", Duration);
    fields.Value("_loop", Loops);
    fields.Value("_prewarm", Prewarms);
    fields.Value("_startDelay", StartDelay);
    fields.Value("_emission", EmissionEnabled);
    fields.Value("_rate", RateOverTime);
    fields.Value("_rateOverDistance", RateOverDistance);
    fields.Records("_burst", Bursts);
    fields.Value("_maxParticles", MaxParticles);

    fields.Value("_space", Space);
    fields.Value("_area", Area);
    fields.Value("_radius", Radius);
    fields.Value("_direction", Direction);
    fields.Value("_spread", Spread);

    fields.Value("_lifetime", Lifetime);
    fields.Value("_speed", Speed);
    fields.Value("_startSize", Size);
    fields.Value("_startRotation", Rotation);
    fields.Value("_spin", Spin);
    fields.Value("_tumble", Tumble);
    fields.Value("_colors", StartColors);
    fields.Value("_sprites", Sprites);
    fields.Value("_frameRate", FrameRate);

    fields.Value("_gravity", Gravity);
    fields.Value("_drag", Drag);
    fields.Value("_sway", Sway);
    fields.Value("_swayFrequency", SwayFrequency);
    fields.Value("_faceVelocity", FacesVelocity);
    fields.Value("_sizeOverLife", SizeOverLife);
    fields.Value("_alphaOverLife", AlphaOverLife);
}

}  // namespace qm
