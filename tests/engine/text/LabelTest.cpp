#include <algorithm>

#include "core/ScopeGuard.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/view/Display.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/WorldLabel.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

/// Where the screen has exactly that colour.
struct Patch {
    explicit Patch(Color color) {
        const Bitmap screen = Display::Capture();
        for (int y = 0; y < screen.Height(); ++y) {
            for (int x = 0; x < screen.Width(); ++x) {
                if (screen.At(x, y) != color.ToBytes()) continue;
                Bounds = Bounds.Including({x, y});
                ++Pixels;
            }
        }
    }

    Rect Bounds{Vec2(Infinity), Vec2(-Infinity)};
    int Pixels = 0;
};

class LabelTest : public EngineTest {
protected:
    /// One unit of a label is one pixel.
    LabelTest() { Make(R"(<Camera orthographicSize="4.8" backgroundColor="mint" position="0 0 -10"/>)"); }
};

TEST_F(LabelTest, TheOutlineSurroundsTheLetters) {
    const auto label =
        Make(R"(<WorldLabel text="HH" fontSize="200" color="white" outline="12"/>)")->GetComponent<WorldLabel>();
    const Patch letters(Colors::White);
    const Patch outline(Colors::Ink);
    EXPECT_LT(glm::distance(letters.Bounds.Center(), Vec2(270, 480)), 3);
    EXPECT_NEAR(letters.Bounds.Height(), 140, 4);
    EXPECT_NEAR(outline.Bounds.Height() - letters.Bounds.Height(), 24, 3);
    EXPECT_NEAR(outline.Bounds.Width() - letters.Bounds.Width(), 24, 3);

    label->Block().SetCharacterScale(0, 0);
    label->Block().SetCharacterColor(1, Colors::Coral);
    EXPECT_EQ(Patch(Colors::White).Pixels, 0);
    EXPECT_NEAR(Patch(Colors::Coral).Pixels, letters.Pixels / 2, letters.Pixels / 20);
    EXPECT_NEAR(Patch(Colors::Ink).Pixels, outline.Pixels / 2, outline.Pixels / 20);
}

/// Kanji, kana and Hangul, whose strokes stand close, take half the band: a full one fills the gaps between them.
TEST_F(LabelTest, DenseScriptsTakeAThinnerOutline) {
    for (const auto& [text, band] :
         {std::pair("HH", 24), std::pair("\u7530\u53E3", 12), std::pair("\uD55C\uAE00", 12)}) {
        const auto label =
            Make(fmt::format(R"(<WorldLabel text="{}" fontSize="200" color="white" outline="12"/>)", text));
        const Patch letters(Colors::White);
        const Patch outline(Colors::Ink);
        EXPECT_NEAR(outline.Bounds.Height() - letters.Bounds.Height(), band, 3) << text;
        DestroyObject(label);
    }
}

/// How many strokes a line down the screen at `x` crosses: runs of the letters' white that the outline's ink parts,
/// a gap that shows no more than a haze between them joining them into one.
int StrokesCrossedAt(int x) {
    const Bitmap screen = Display::Capture();
    int strokes = 0;
    bool isInStroke = false;
    for (int y = 0; y < screen.Height(); ++y) {
        const Color32 pixel = screen.At(x, y);
        const int darkest = std::min({pixel.R, pixel.G, pixel.B});
        if (!isInStroke && darkest > 200) {
            ++strokes;
            isInStroke = true;
        } else if (isInStroke && darkest < 140) {
            isInStroke = false;
        }
    }
    return strokes;
}

/// The Japanese face is thickened to stand beside the bold of the others, which would close the gaps of 置: on a
/// button of a 9:16 phone, 28 pixels high, it read as a white block. Each size rasterises at its own scale.
TEST_F(LabelTest, KanjiKeepTheGapsBetweenTheirStrokes) {
    const std::string language = Localization::CurrentLanguage();
    const ScopeGuard restore([&] { Localization::SetLanguage(language); });
    Localization::SetLanguage("Japanese");
    for (const int size : {28, 44, 64}) {
        const auto label =
            Make(fmt::format(R"(<WorldLabel text="置" fontSize="{}" color="white" outline="{}"/>)", size, size / 10.f));
        const Patch letter(Colors::White);
        ASSERT_GT(letter.Pixels, 0) << size;
        // Down its middle lie eight strokes; thickened as the kana are, they run together into two or three.
        EXPECT_GE(StrokesCrossedAt(static_cast<int>(letter.Bounds.Center().x)), 6) << size;
        DestroyObject(label);
        Tick();
    }
}

/// How thick the letters' strokes are, in pixels: for each pixel of their white, the shorter of the runs across and
/// down the white that it lies in, and of those the middle one.
float StrokeWidth() {
    const Bitmap screen = Display::Capture();
    const auto isLetter = [&](int x, int y) {
        const Color32 pixel = screen.At(x, y);
        return std::min({pixel.R, pixel.G, pixel.B}) > 200;
    };
    const auto runThrough = [&](int x, int y, int dx, int dy) {
        int length = 1;
        for (int sign : {-1, 1}) {
            for (int step = 1;
                 x + sign * dx * step >= 0 && x + sign * dx * step < screen.Width() && y + sign * dy * step >= 0 &&
                 y + sign * dy * step < screen.Height() && isLetter(x + sign * dx * step, y + sign * dy * step);
                 ++step) {
                ++length;
            }
        }
        return length;
    };
    std::vector<int> widths;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (isLetter(x, y)) widths.push_back(std::min(runThrough(x, y, 1, 0), runThrough(x, y, 0, 1)));
        }
    }
    if (widths.empty()) return 0;
    std::ranges::nth_element(widths, widths.begin() + widths.size() / 2);
    return static_cast<float>(widths[widths.size() / 2]);
}

/// 工, 口 and 二 are drawn as their katakana twins エ, ロ and ニ: as bold, outlined or not, though the kana's
/// thickening would close the gaps of denser kanji.
TEST_F(LabelTest, KanjiAreAsBoldAsTheKanaBesideThem) {
    const std::string language = Localization::CurrentLanguage();
    const ScopeGuard restore([&] { Localization::SetLanguage(language); });
    Localization::SetLanguage("Japanese");
    for (const int outline : {0, 10}) {
        const auto label = Make(fmt::format(R"(<WorldLabel fontSize="100" color="white" outline="{}"/>)", outline))
                               ->GetComponent<WorldLabel>();
        label->SetText("\u30A8\u30ED\u30CB");
        const float kana = StrokeWidth();
        label->SetText("\u5DE5\u53E3\u4E8C");
        const float kanji = StrokeWidth();
        EXPECT_GT(kana, 5) << outline;
        EXPECT_NEAR(kanji, kana, 1) << outline;
        DestroyObject(label);
        Tick();
    }
}

TEST_F(LabelTest, MarkupColoursLettersUnlessItIsOff) {
    const auto label = Make(R"(<WorldLabel fontSize="60"/>)")->GetComponent<WorldLabel>();
    label->SetText("a<color=#FF0000>b</color><sprite=\"no_such_icon\">");
    EXPECT_GT(Patch(Colors::Red).Pixels, 100);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "no_such_icon"), 1);
    label->SetRichText(false);
    EXPECT_EQ(Patch(Colors::Red).Pixels, 0);
}

TEST_F(LabelTest, TextOutlivesTheAtlasFillingUp) {
    Make(R"(<WorldLabel text="Cat" fontSize="100" color="white" position="0 3"/>)");
    const int before = Patch(Colors::White).Pixels;
    const auto busy = Make(R"(<WorldLabel fontSize="150" position="0 -3"/>)")->GetComponent<WorldLabel>();
    std::string syllables;
    for (int i = 0; i < 256; ++i)
        syllables += {'\xEB', static_cast<char>(0x80 + i / 64), static_cast<char>(0x80 + i % 64)};
    busy->SetText(syllables);
    EXPECT_EQ(Patch(Colors::White).Pixels, before);
}

TEST_F(LabelTest, ATermFollowsTheLanguageUntilATextIsSet) {
    const auto object = Make(R"(<WorldLabel term="Language"/>)");
    const auto label = object->GetComponent<WorldLabel>();
    const auto copy = object->Clone({})->GetComponent<WorldLabel>();
    label->SetText("Pebble");
    Localization::SetLanguage("Korean");
    EXPECT_EQ(label->Text(), "Pebble");
    EXPECT_EQ(copy->Text(), "한국어");
    label->SetTerm(label->Term());
    EXPECT_EQ(label->Text(), "한국어");
}

TEST_F(LabelTest, OnACanvasItShrinksNoFurtherThanItsFloorAndWrapsThere) {
    const auto label = Make(R"(<Canvas><Object size="200 120"><Label fontSize="40"/></Object></Canvas>)")
                           ->GetComponentInChildren<Label>();
    label->SetText("Streunerveranda");
    Tick();
    EXPECT_EQ(label->Block().Layout().FontSize, TextFormat::ReadingFloor);
    EXPECT_EQ(label->Block().Layout().LineCount, 2u);
    EXPECT_LE(label->Block().Bounds().Width(), 200);
}

TEST_F(LabelTest, OnACanvasItSizesItsRectangleAndFindsLinks) {
    const auto label =
        Make(R"(<Canvas><Label name="Note" size="300 auto" color="white"/></Canvas>)")->GetComponentInChildren<Label>();
    label->SetText(R"(<link="terms">Terms</link>)");
    Tick();
    const float oneLine = label->Rect().Height();
    EXPECT_GT(oneLine, 40);
    EXPECT_EQ(label->LinkAt(Patch(Colors::White).Bounds.Center()), "terms");
    EXPECT_EQ(label->LinkAt({10, 10}), "");

    label->SetText("Pebble would like to move in");
    Tick();
    EXPECT_NEAR(label->Rect().Height(), 2 * oneLine, 0.1f);
    EXPECT_EQ(label->Block().Layout().FontSize, 40);
}

TEST_F(LabelTest, AnInlineSpriteIsFoundByItsLastNameAndKeepsItsColours) {
    const SpriteRef sprite = Sprite::LoadAll("Cats/Portraits").at(0);
    TextBlock block;
    block.SetText(fmt::format(R"(<sprite="{}" index=0> 5)", sprite->Name.substr(sprite->Name.rfind('/') + 1)));
    DrawList list;
    list.Reset({{0, 0}, {540, 960}});
    const TextLayer& icon = block.Layers(list, {}).back();
    EXPECT_EQ(icon.TintFor(Colors::Ink.WithAlpha(0.5f)), Colors::White.WithAlpha(0.5f));
    EXPECT_NEAR(std::max(icon.Quads.Bounds().Width(), icon.Quads.Bounds().Height()), 44, 0.1f);
}

}  // namespace
}  // namespace qm
