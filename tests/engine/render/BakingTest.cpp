/*
 * Bakes small SVG sheets written by each test and checks the measures, colours and pages of the
 * sprites, the errors reported and how much is baked again. Sources are written with Draw, then
 * baked by Bake or by Install, which also lays the result over the resources, and read back
 * through Sprite::Load. The order matters: a sheet has to be baked and overlaid before the first
 * sprite is loaded.
 */
#include <filesystem>

#include "bake/ContactSheet.h"
#include "engine/render/ArtTest.h"
#include "engine/render/image/Sprite.h"

namespace qm {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class BakingTest : public ArtTest {
protected:
    // A missing sprite throws with its path, so the failure names the sprite and no empty
    // reference is followed. Halves round down: an 8 by 8 sprite is sampled at (4, 4).
    static Color32 Middle(std::string_view path) {
        const SpriteRef sprite = Sprite::Load(path);
        if (!sprite) throw NotFoundError(std::string(path));
        const Bitmap pixels = sprite->ReadPixels();
        return pixels.At(pixels.Width() / 2, pixels.Height() / 2);
    }
};

// The flag's box of 40 by 20 makes 2 by 1 units at 20 to the unit; the scale of 0.5 halves its
// pixels to 20 by 10 but not that size. Its pivot lies 10 from the box's left edge and on its
// bottom edge, hence bounds from -0.5 to 1.5 and from 0 to 1.
TEST_F(BakingTest, ASpriteKeepsItsMeasuresAndItsWayUp) {
    Install(R"(<svg ppu="20">
        <g id="Props/Flag" box="10 10 40 20" pivot="20 30" border="1 2 3 4" scale="0.5">
            <rect x="10" y="10" width="40" height="10" fill="red"/>
        </g>
        <circle id="Props/Measured" cx="300" cy="-50" r="10" stroke="red" stroke-width="4"/>
    </svg>)");

    const SpriteRef flag = Sprite::Load("Art/Props/Flag");
    EXPECT_EQ(flag->Bounds(), (Rect{{-0.5f, 0}, {1.5f, 1}}));
    // The attribute goes left, top, right, bottom, and its numbers are not halved with the pixels.
    EXPECT_EQ(flag->Border, (SpriteBorder{.Left = 1, .Bottom = 4, .Right = 3, .Top = 2}));
    const Bitmap pixels = flag->ReadPixels();
    ASSERT_EQ(Vec2Int(pixels.Width(), pixels.Height()), Vec2Int(20, 10));
    // Row 0 of a bitmap is the bottom one, so the red upper half of the box reaches row 9.
    EXPECT_THAT(pixels.At(0, 9), IsColor(Colors::Red));
    EXPECT_EQ(pixels.At(0, 0).A, 0);

    // With its stroke the ink is 20 + 4 = 24 across, and 2 more on each side make 28.
    EXPECT_EQ(Sprite::Load("Art/Props/Measured")->Size, Vec2(28));
    EXPECT_EQ(Sprite::LoadAll("Art/Props").size(), 2u);
    EXPECT_FALSE(Sprite::Load("Art/Missing"));
}

TEST_F(BakingTest, AThinStrokeIsMeasuredWhole) {
    Install(R"(<svg><path id="Whisker" d="M-150 90H-70" stroke="red" stroke-width="2" stroke-linecap="butt"/></svg>)");
    // 80 long and 2 thick, with 2 more on each side. The bare path has no height at all, so the
    // stroke must be counted.
    EXPECT_EQ(Sprite::Load("Art/Whisker")->Size, Vec2(84, 6));
}

TEST_F(BakingTest, VariablesClassesAndUsesResolveInTheDocumentedOrder) {
    Draw("engine/_Look.svg", R"(<svg set="sea: #0000FF"><style>.sea { fill: $sea }</style></svg>)");
    Draw("other/_Shapes.svg", R"(<svg set="tint: #FFFF00"><rect id="Box" width="8" height="8" fill="$tint"/></svg>)");
    Draw("test/Coats.svg", R"(<svg viewBox="0 0 8 8" set="coat: $sea; fur: $coat">
        <variant id="Red" set="coat: #FF0000"/><variant id="Plain"/><rect width="8" height="8" fill="$fur"/></svg>)");
    // The delimiter "svg" is needed because url(#away) is followed by a quote, which would end a
    // plain raw string.
    Install(R"svg(<svg box="8 8">
        <style>.tinted { fill: $tint }</style>
        <defs><clipPath id="away"><use href="#Class" x="100"/></clipPath></defs>
        <rect id="Class" width="8" height="8" class="sea"/>
        <rect id="Attribute" width="8" height="8" class="sea" fill="#00FF00"/>
        <g id="Default" set="tint: #FF0000"><rect width="8" height="8" class="sea tinted"/></g>
        <use id="Passed" href="#Default" set="tint: #00FF00"/>
        <use id="PassedTwice" href="#Passed" set="tint: $sea"/>
        <use id="Borrowed" href="_Shapes#Box"/>
        <use id="BorrowedTinted" href="_Shapes#Box" set="tint: $sea"/>
        <g id="Clipped"><use href="#Class"/><use href="#Default" clip-path="url(#away)"/></g>
        <g id="Unclipped"><clipPath id="here"><use href="#Default"/></clipPath><use href="#Class" clip-path="url(#here)"/></g>
    </svg>)svg");

    // An attribute beats a class, a set on a use beats the one inside what it refers to, and the
    // outermost use wins. In "Coats/Red" the variant changes coat before fur reads it. The clip
    // "away" lies 100 to the right, so it hides the red drawing in "Clipped".
    const std::pair<const char*, Color> cases[] = {
        {"Art/Class", Colors::Blue},          {"Art/Attribute", Colors::Green},  {"Art/Default", Colors::Red},
        {"Art/Passed", Colors::Green},        {"Art/PassedTwice", Colors::Blue}, {"Art/Borrowed", Colors::Yellow},
        {"Art/BorrowedTinted", Colors::Blue}, {"Art/Clipped", Colors::Blue},     {"Art/Unclipped", Colors::Blue},
        {"Coats/Red", Colors::Red},           {"Coats/Plain", Colors::Blue},
    };
    for (const auto& [path, color] : cases) EXPECT_THAT(Middle(path), IsColor(color)) << path;
}

TEST_F(BakingTest, ABrokenSourceNamesItsFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<g id="A"></svg>)", "mismatch"},
        {R"(<rect id="A" fill="$nope"/>)", "'$nope'"},
        {R"(<rect id="A" fill="$3"/>)", "'$3'"},
        {R"(<rect id="A" class="nope"/>)", "class 'nope'"},
        {R"(<use id="A" href="#Nope"/>)", "'#Nope'"},
        {R"(<use id="A" href="Nope#A"/>)", "drawing 'Nope'"},
        {R"(<g id="A"><use href="#A"/><use href="#A"/></g>)", "contains itself"},
        {R"(<g id="A"/><g id="A"/>)", "twice"},
        {R"(<rect width="4" height="4"/>)", "needs an id"},
        {R"(<g id="A" box="4 four"/>)", "'box'"},
        {R"(<g id="A" box="90000 4"/>)", "larger than"},
        {R"(<g id="A" box="4 4" border="3"/>)", "borders"},
        {R"(<g id="A" palette="felt"/>)", "'palette'"},
    };
    for (const auto& [body, problem] : cases) {
        Draw("test/Bad.svg", fmt::format("<svg>\n{}</svg>", body));
        EXPECT_THAT(Bake().Errors, ElementsAre(AllOf(HasSubstr("Bad.svg:2"), HasSubstr(problem))));
    }

    // Both drawings are valid by themselves; they clash because a sprite's path leaves out the
    // folder.
    Draw("test/Bad.svg", R"(<svg viewBox="0 0 4 4"/>)");
    Draw("other/Bad.svg", R"(<svg viewBox="0 0 4 4"/>)");
    EXPECT_THAT(Bake().Errors, ElementsAre(HasSubstr("'Bad' is drawn in other and in test")));
}

TEST_F(BakingTest, OnlyFoldersWhoseInputsChangedAreBakedAgain) {
    Draw("a/_Shapes.svg", R"(<svg><rect id="Box" width="4" height="4"/></svg>)");
    Draw("b/User.svg", R"(<svg viewBox="0 0 4 4"><use href="_Shapes#Box"/></svg>)");
    Draw("c/Alone.svg", R"(<svg viewBox="0 0 4 4"/>)");
    // Folder a holds nothing but shapes for others to use, so b and c are the two that count.
    EXPECT_EQ(Bake().BakedFolders, 2);
    EXPECT_EQ(Bake().BakedFolders, 0);

    Draw("a/_Shapes.svg", R"(<svg><rect id="Box" width="2" height="2" x="1"/></svg>)");
    // The changed shape belongs to a, but b draws it and is baked again, while c is left alone.
    EXPECT_EQ(Bake().BakedFolders, 1);
    Draw("c/Added.svg", R"(<svg viewBox="0 0 4 4"/>)");
    // A folder is baked as a whole: the new drawing brings "Alone" along with it.
    EXPECT_EQ(Bake().BakedSprites, 2);

    std::filesystem::remove(TestFolder() / "assets/c/Alone.svg");
    std::filesystem::remove(TestFolder() / "assets/b/User.svg");
    Bake();
    Resources::Overlay(TestFolder() / "baked");
    EXPECT_TRUE(Sprite::Load("Added"));
    EXPECT_FALSE(Sprite::Load("Alone"));
    EXPECT_FALSE(Sprite::Load("User"));
}

TEST_F(BakingTest, SpritesThatOverflowAPageKeepTheirOwnPixels) {
    std::string sheet = R"(<svg box="300 300">)";
    for (int i = 0; i < 12; ++i) {
        sheet += fmt::format(R"(<rect id="{}" width="300" height="300" fill="#{:02X}0000"/>)", i, i * 20);
    }
    Install(sheet + "</svg>");
    // Twelve squares of 300 cover 1,080,000 pixels, more than the 1,048,576 of a page of 1024 by
    // 1024, so the last one lands on another page than the first.
    EXPECT_EQ(Sprite::Load("Art/0")->Texture, Sprite::Load("Art/1")->Texture);
    EXPECT_NE(Sprite::Load("Art/0")->Texture, Sprite::Load("Art/11")->Texture);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Middle(fmt::format("Art/{}", i)).R, i * 20);
}

TEST_F(BakingTest, SpritesDrawnTogetherKeepToOnePageThatGrowsForThem) {
    std::string sheet = R"(<svg box="300 300" together="true">)";
    for (int i = 0; i < 12; ++i) {
        sheet += fmt::format(R"(<rect id="{}" width="300" height="300" fill="#{:02X}0000"/>)", i, i * 20);
    }
    Draw("test/Others.svg", R"(<svg box="4 4" together="true"><rect id="Dot" width="4" height="4"/></svg>)");
    Draw("test/Apart.svg", R"(<svg box="4 4"><rect id="Dot" width="4" height="4"/></svg>)");
    // Install bakes whatever has been drawn so far, so the two other sheets must be written before
    // it.
    Install(sheet + "</svg>");

    const TextureRef page = Sprite::Load("Art/0")->Texture;
    EXPECT_GT(page->Height(), 1024);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Sprite::Load(fmt::format("Art/{}", i))->Texture, page);
        EXPECT_EQ(Middle(fmt::format("Art/{}", i)).R, i * 20);
    }
    EXPECT_EQ(Sprite::Load("Others/Dot")->Texture, page) << "the sheets of a folder that ask share the page";
    EXPECT_NE(Sprite::Load("Apart/Dot")->Texture, page);

    Draw("test/Huge.svg", R"(<svg together="true"><rect id="Long" width="2100" height="4"/></svg>)");
    EXPECT_THAT(Bake().Errors, ElementsAre(AllOf(HasSubstr("Huge.svg:1"), HasSubstr("do not fit on a page"))));
}

TEST_F(BakingTest, ADamagedPageIsLoggedAndDrawsNothing) {
    Install(R"(<svg viewBox="0 0 100 100"><circle cx="50" cy="50" r="50" fill="red"/></svg>)");
    Make(R"(<SpriteRenderer sprite="Art"/>)");
    const auto page = Baked() / "Pages/test/0.page";
    // Cut after baking, the page no longer matches an index that is still whole. The sprite is
    // therefore found, and the damage shows when the page is read for drawing.
    std::filesystem::resize_file(page, std::filesystem::file_size(page) / 2);

    Look();
    EXPECT_TRUE(TestLog::TakeError("0.page"));
    EXPECT_THAT(At(0, 0), IsColor(Colors::Black));
}

TEST_F(BakingTest, ADamagedIndexIsLoggedAndLosesOnlyItsOwnSprites) {
    Draw("test/Art.svg", R"(<svg viewBox="0 0 4 4"/>)");
    Bake();
    WriteFileAtomically(Baked() / "Sprites.atlas", R"("Pages/test/0.page" 4 4 0 0 2)");
    Resources::Overlay(TestFolder() / "baked");

    EXPECT_FALSE(Sprite::Load("Art"));
    EXPECT_TRUE(TestLog::TakeError("Sprites.atlas"));
    EXPECT_TRUE(Sprite::Load("Engine/Line")) << "the game's own sprites are still there";
}

TEST_F(BakingTest, AContactSheetHoldsTheChosenSprites) {
    Draw("a/Pets.svg", R"(<svg box="4 4"><g id="Cat"/><g id="Cattle"/><g id="Dog"/></svg>)");
    Draw("ab/Cat.svg", R"(<svg viewBox="0 0 4 4"/>)");
    const auto assets = TestFolder() / "assets";
    // "Cat" also matches "Cattle", which makes two. The drawing in ab matches by name but lies
    // outside the source a, although its folder's name begins the same.
    EXPECT_EQ(WriteContactSheet(assets, {.Sources = {assets / "a"}, .Match = "Cat"}, TestFolder() / "sheet.png"), 2);
    EXPECT_THAT(ReadFile(TestFolder() / "sheet.png"), testing::StartsWith("\x89PNG"));
}

}  // namespace
}  // namespace qm
