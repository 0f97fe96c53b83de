/*
 * Samples a keyed curve between the two keys around a time, holding the end values outside them,
 * and reads such curves from text.
 */
#include "events/winstreak/scene/HopCurve.h"

#include <algorithm>
#include <string>

#include "core/Error.h"
#include "core/text/Strings.h"
#include "engine/scene/Fields.h"

namespace qm {

std::optional<float> HopCurve::At(float t) const {
    if (Keys.empty()) return std::nullopt;
    // Strictly later than `t`, so the two keys used below never share a time and the division has
    // a positive span.
    const auto after = std::ranges::find_if(Keys, [t](const Vec2& key) { return key.x > t; });
    if (after == Keys.begin()) return after->y;
    const Vec2 before = *std::prev(after);
    if (after == Keys.end()) return before.y;
    const float u = InverseLerp(before.x, after->x, t);
    // Flat tangents at both keys: the cubic that leaves and arrives level.
    return Lerp(before.y, after->y, IsLinear ? u : u * u * (3 - 2 * u));
}

void ParseField(std::string_view text, HopCurve& curve) {
    // Drops old keys and the linear flag, so text replaces a default curve entirely.
    curve = {};
    for (const std::string_view word : Split(text, ' ', {.SkipEmpty = true})) {
        if (word == "linear") {
            curve.IsLinear = true;
            continue;
        }
        const size_t colon = word.find(':');
        if (colon == word.npos) throw FormatError("a key of a hop curve is time:value");
        Vec2 key;
        ParseField(word.substr(0, colon), key.x);
        ParseField(word.substr(colon + 1), key.y);
        // Equal times pass and make a step.
        if (!curve.Keys.empty() && key.x < curve.Keys.back().x) throw FormatError("the times of a curve must rise");
        curve.Keys.push_back(key);
    }
}

}  // namespace qm
