// Every colour that a template, a scene or a style names comes from the felt's palette (docs/kit.md).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

#include "core/Color.h"
#include "core/Files.h"
#include "core/Math.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

/// The felt's palette. White, for text on colour and for a picture shown as drawn, is allowed besides.
constexpr std::string_view Palette[] = {"ink", "cream", "linen", "coral", "mint", "butter",
                                        "sky", "lilac", "pink",  "wood",  "grass"};

/// The tones that the art derives from a colour, as `$coral-dark` and `$coral-deep` do: the shade, and the lip.
constexpr std::pair<Color, float> Tones[] = {{Color::FromHex(0x5A2810), 0.14f}, {Color::FromHex(0x30140A), 0.28f}};

/// Colours off the palette that are meant, each with its reason.
const std::map<std::string, std::string_view> Meant = {
    {"4A8AFB", "links in text wear the game's link blue, as the order number's help link does"},
    {"8ACDE3", "the arrows' blue felt leans to green, well apart from the deep blue of a hinted arrow"},
    {"5B7FD1",
     "the yarn toy's eight strands need a deep blue beside the sky's, which the felt lacks, to be told apart"},
    {"2E2747",
     "the spooky street's night sky, which its guide dims the street in so that the lit spot reads as lamplight"},
};

std::vector<Color32> Allowed() {
    std::vector<Color32> allowed{Colors::White.ToBytes()};
    for (const std::string_view name : Palette) {
        const Color color = *Color::Parse(name);
        allowed.push_back(color.ToBytes());
        for (const auto& [towards, amount] : Tones) allowed.push_back(Lerp(color, towards, amount).ToBytes());
    }
    return allowed;
}

bool Near(Color32 a, Color32 b) {
    return std::abs(a.R - b.R) <= 1 && std::abs(a.G - b.G) <= 1 && std::abs(a.B - b.B) <= 1;
}

/// Whether an attribute holds colours by its name: `color`, `startColor`, `arrowColors`, `felts`...
bool NamesColours(std::string_view attribute) {
    std::string lower = ToLower(attribute);
    return lower.find("color") != std::string::npos || lower == "felts";
}

TEST(PaletteTest, TemplatesAndStylesUseOnlyPaletteColours) {
    // The content beside the executable is a link into the source tree.
    const auto assets =
        std::filesystem::canonical(std::filesystem::canonical("/proc/self/exe").parent_path() / "content");
    const std::vector<Color32> allowed = Allowed();
    const std::regex comment("<!--[\\s\\S]*?-->");
    const std::regex attribute("([A-Za-z_]+)=\"([^\"]*)\"");
    const std::regex hexColour("#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?( [0-9.]+)?");

    std::vector<std::string> strays;
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".xml") continue;
        const std::string text = std::regex_replace(ReadFile(entry.path()), comment, "");
        for (std::sregex_iterator at(text.begin(), text.end(), attribute), end; at != end; ++at) {
            const std::string name = (*at)[1], value = (*at)[2];
            for (const std::string& part : Split(value, '|')) {
                const std::string token{Trim(part)};
                const bool isHex = std::regex_match(token, hexColour);
                if (!isHex && !NamesColours(name)) continue;
                if (token.empty() || token.find('$') != std::string::npos) continue;
                const std::string first = Split(token, ' ').front();
                const auto colour = Color::Parse(first);
                if (!colour) continue;
                ++checked;
                const Color32 bytes = colour->ToBytes();
                const bool fits =
                    colour->A == 0 || std::ranges::any_of(allowed, [&](Color32 c) { return Near(c, bytes); });
                if (!fits && !Meant.contains(colour->ToHex())) {
                    strays.push_back(
                        fmt::format("{}: {}=\"{}\"", entry.path().lexically_relative(assets).string(), name, value));
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_THAT(strays, testing::IsEmpty());
}

}  // namespace
}  // namespace qm
