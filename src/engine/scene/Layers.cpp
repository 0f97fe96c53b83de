/*
 * Translates layer names into indices and bit masks. A name's position in the table is its layer
 * number, and every mask is built from that number.
 */
#include "engine/scene/Layers.h"

#include <algorithm>
#include <string>

#include "core/Error.h"
#include "core/text/Strings.h"

namespace qm::Layers {
namespace {

// Order matters: the first two must match the constants Default and UI, and moving a name changes
// its bit. "Preview" at index 2 has mask 4.
constexpr std::string_view Names[] = {"Default", "UI",           "Preview", "Arrow", "ArrowBody", "ArrowClickable",
                                      "Point",   "ThemePreview", "Dig",     "Pond",  "Pinball",   "BoardCat"};

}  // namespace

std::optional<int> Find(std::string_view name) {
    const auto found = std::ranges::find(Names, name);
    return found == std::end(Names) ? std::nullopt : std::optional<int>(found - Names);
}

uint32_t Mask(std::string_view name) {
    const auto layer = Find(name);
    return layer ? 1u << *layer : 0;
}

// Words apply from left to right: "* -Preview" gives 0xFFFFFFFB, but "-Preview *" gives every
// layer. Empty text gives 0.
uint32_t ParseMask(std::string_view text) {
    uint32_t mask = 0;
    for (const std::string& word : Split(text, ' ', {.SkipEmpty = true})) {
        const bool isRemoved = word.starts_with('-');
        // The bool serves as the offset that skips the dash. Only a bare "*" is special, so "-*"
        // throws as an unknown layer.
        const uint32_t bits = word == "*" ? Everything : Mask(word.substr(isRemoved));
        if (bits == 0) throw FormatError("there is no layer '" + word + "'");
        mask = isRemoved ? mask & ~bits : mask | bits;
    }
    return mask;
}

}  // namespace qm::Layers
