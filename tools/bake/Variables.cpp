/*
 * Expands `$name` in the text of drawings and collects the values that elements declare. Values
 * are expanded before they are stored, so looking one up takes a single step and cannot run in
 * circles. A stored value therefore does not follow later changes to the variables it was made
 * from.
 */
#include "bake/Variables.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cctype>

#include "bake/ArtSource.h"
#include "core/Color.h"
#include "core/Math.h"

namespace qm {
namespace {

/// A tone is a plain mix with a fixed colour, which is what lets painted art keep its shading in any palette.
struct Tone {
    std::string_view Suffix;
    Color Towards;
    // The share of the way to `Towards`, from 0 for the colour itself to 1 for the fixed one.
    float Amount;
};

constexpr std::array Tones{
    Tone{"-dark", Color::FromHex(0x5A2810), 0.14f},
    Tone{"-deep", Color::FromHex(0x30140A), 0.28f},
    Tone{"-light", Colors::White, 0.45f},
};

// Takes an unsigned char because isalnum is undefined for negative values. A hyphen ends a name,
// which is what separates `$fill` from `-dark`.
bool IsNameCharacter(unsigned char character) {
    return std::isalnum(character) || character == '_';
}

}  // namespace

void ArtElement::Fail(std::string_view problem) const {
    Source->Fail(Node, problem);
}

std::string Variables::Expand(const ArtElement& element, std::string_view text) const {
    std::string expanded;
    for (size_t mark; (mark = text.find('$')) != text.npos;) {
        expanded += text.substr(0, mark);
        text.remove_prefix(mark + 1);
        const std::string_view name(text.begin(), std::ranges::find_if_not(text, IsNameCharacter));
        text.remove_prefix(name.size());

        const auto found = _values.find(name);
        if (found == _values.end()) element.Fail(fmt::format("the variable '${}' has no value", name));
        std::string value = found->second;

        const auto tone = std::ranges::find_if(Tones, [&](const Tone& t) { return text.starts_with(t.Suffix); });
        if (tone != Tones.end()) {
            text.remove_prefix(tone->Suffix.size());
            if (const auto color = Color::Parse(value)) {
                // The mix would shift the alpha too, so the colour's own is put back. It is
                // written out only when below 1.
                value = "#" + Lerp(*color, tone->Towards, tone->Amount).WithAlpha(color->A).ToHex(color->A < 1);
            } else if (value != "none") {
                // "none" passes through and merely loses the suffix, so a shape without a fill
                // stays without one in every tone.
                element.Fail(fmt::format("'${}' is '{}', which has no tones", name, value));
            }
        }
        expanded += value;
    }
    return expanded += text;
}

Variables Variables::Declare(const ArtElement& element, const Variables& kept) {
    Variables declared;
    const char* text = element.Node.attribute("set").value();
    // Each value is stored before the next is expanded, so a declaration can use those ahead of it
    // in the same `set`.
    for (const auto& [name, value] : element.Source->ParseDeclarations(element.Node, text)) {
        if (kept._values.contains(name)) continue;
        std::string expanded = Expand(element, value);
        Set(name, expanded);
        declared.Set(name, std::move(expanded));
    }
    return declared;
}

}  // namespace qm
