#include <gmock/gmock.h>
#include <set>

#include "core/Files.h"
#include "engine/text/Localization.h"
#include "engine/text/TextBlock.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using testing::ElementsAre;

std::u32string Shown(const StyledText& text) {
    std::u32string shown;
    for (const StyledCharacter& character : text.Characters) shown += character.CodePoint;
    return shown;
}

TextBlock Block(std::string text, Vec2 size, TextFormat format = {.MinScale = 1}) {
    TextBlock block;
    block.SetText(std::move(text));
    block.SetStyle({format});
    block.SetBox({{0, 0}, size});
    return block;
}

/// The lines of a text without tags, as it wraps at size 40.
std::vector<std::string> Lines(const std::string& text, float width) {
    const TextBlock block = Block(text, {width, 0});
    const StyledText characters = Markup::Literal(text);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 1; i < characters.Characters.size(); ++i) {
        if (block.Layout().Characters[i].Pen.y == block.Layout().Characters[i - 1].Pen.y) continue;
        lines.push_back(text.substr(start, characters.Characters[i].Offset - start));
        start = characters.Characters[i].Offset;
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST(Markup, TagsNestAndEnd) {
    const StyledText text =
        Markup::Parse(R"(<color=#FF0000>a<color=mint><size=50%>b</size></color><link="terms 1"><u>c</u></link></color>)"
                      R"(<size=80>d<sprite="spr_coin" index=0><space=0.25em>)",
                      40);
    const auto& characters = text.Characters;
    ASSERT_EQ(Shown(text), U"abcd\uFFFC\u00A0");
    EXPECT_EQ(characters[1].Tint, Colors::Mint);
    EXPECT_EQ(characters[1].Scale, 0.5f);
    EXPECT_EQ(characters[2].Tint, Colors::Red);
    EXPECT_TRUE(characters[2].Underlined && characters[2].Link);
    EXPECT_FALSE(characters[3].Underlined || characters[3].Link || characters[3].Tint);
    EXPECT_EQ(characters[3].Scale, 2);
    EXPECT_EQ(characters[5].Gap, 0.25f);
    EXPECT_THAT(text.Links, ElementsAre("terms 1"));
    EXPECT_THAT(text.Sprites, ElementsAre("spr_coin"));
}

TEST(Markup, WhatIsNotATagStaysText) {
    for (const char* text : {"a</color>", "1 < 2 > 0", "<", "<>", "<u", "<b>x</b>", "<color=nope>", "<size=>",
                             "<size=-5>", "<size=nan>", "<size=1e30>", "<space=2kg>", "<=>"}) {
        EXPECT_EQ(Shown(Markup::Parse(text, 40)), Shown(Markup::Literal(text))) << text;
    }
    const std::string name = "<size=900%><lt>Bob</u>";
    EXPECT_EQ(Shown(Markup::Parse("<u>" + Markup::Escape(name) + "</u>", 40)), Shown(Markup::Literal(name)));
    EXPECT_EQ(Shown(Markup::Parse("a\xFFz\xE2\x82", 40)), U"a\uFFFDz\uFFFD");
}

TEST(Shaping, EveryScriptFindsAFont) {
    std::set<const Font*> fonts;
    for (const char* text : {"Cat ×3 · 50%…", "고양이 똠뷁", "ねこと猫", "简体繁體", "Кошка", "Mèo đẹp ờ", "แมวน้ำ",
                             "♥★→", "나비😺 Mochi🍓🌸✨"}) {
        const ShapedText shaped(Markup::Literal(text));
        EXPECT_FALSE(shaped.Glyphs().empty());
        for (const ShapedGlyph& glyph : shaped.Glyphs()) {
            const bool hasInk = !glyph.Face->Rasterize(glyph.Id, 24).Coverage.empty();
            EXPECT_TRUE(glyph.Id != 0 && (hasInk || shaped.IsBlank(glyph.Character))) << text << glyph.Character;
            fonts.insert(glyph.Face);
        }
    }
    EXPECT_GE(fonts.size(), 5u);
}

TEST(Shaping, EachScriptAndLanguageHasItsOwnFace) {
    const auto family = [](char32_t codePoint, std::string_view language = {}, FontRole role = FontRole::Body) {
        const Font* face = Font::For(codePoint, language, role);
        return face ? face->Family() : "";
    };
    EXPECT_EQ(family(U'é'), "Quicksand");
    EXPECT_EQ(family(U'ờ', "vi"), "Quicksand");
    EXPECT_EQ(family(U'К', "ru"), "NanumSquareRound");
    EXPECT_EQ(family(U'고', "ko"), "NanumSquareRound");
    // Thai reads its body in a looped face, and a heading or a button's caption in a loopless one.
    EXPECT_EQ(family(U'ม', "th"), "Waree");
    EXPECT_EQ(family(U'ม', "th", FontRole::Display), "Sawasdee");
    // One Han character, three forms.
    EXPECT_EQ(family(U'直', "ja"), "MotoyaLMaru");
    EXPECT_EQ(family(U'直', "zh-CN"), "Noto Sans CJK SC");
    EXPECT_EQ(family(U'直', "zh-TW"), "Noto Sans CJK TC");
    EXPECT_EQ(family(U'ね', "en"), "Noto Sans CJK JP");
    EXPECT_EQ(family(U'，', "zh-TW"), "Noto Sans CJK TC");
    EXPECT_EQ(family(U'고', "zh-TW"), "NanumSquareRound");
}

TEST(Shaping, AThaiToneMarkStandsAboveTheVowelUnderIt) {
    // Not every Thai face lifts the tone over an upper vowel; one that does not hides it in the vowel.
    for (const FontRole role : {FontRole::Body, FontRole::Display}) {
        for (const char* word : {"เพื่อ", "ครั้ง"}) {
            const ShapedText shaped(Markup::Literal(word), role);
            const auto inkOf = [&](const ShapedGlyph& glyph) {
                const GlyphBitmap bitmap = glyph.Face->Rasterize(glyph.Id, 100);
                const float bottom = glyph.Offset.y * 100 + static_cast<float>(bitmap.Origin.y);
                return std::pair(bottom, bottom + static_cast<float>(bitmap.Size.y));
            };
            ASSERT_EQ(shaped.Glyphs().size(), 5u);
            const auto [vowelBottom, vowelTop] = inkOf(shaped.Glyphs()[2]);
            const auto [toneBottom, toneTop] = inkOf(shaped.Glyphs()[3]);
            EXPECT_GT(toneTop, vowelTop + 5) << word << shaped.Glyphs()[2].Face->Family();
            EXPECT_GT(toneBottom, vowelBottom + 5) << word << shaped.Glyphs()[2].Face->Family();
        }
    }
}

TEST(Shaping, ABrokenFontIsAnError) {
    WriteFileAtomically(TestFolder() / "broken.ttf", std::string("\0\1\0\0garbage", 11));
    EXPECT_FALSE(Font::Open(TestFolder() / "broken.ttf", 0));
    EXPECT_TRUE(TestLog::TakeError("broken.ttf"));
}

TEST(TextLayout, LinesBreakWhereEachLanguageAllows) {
    EXPECT_THAT(Lines("Pebble would like to\nplay", 270), ElementsAre("Pebble would ", "like to\n", "play"));
    // A paragraph's last word takes the word before it along rather than stand alone.
    const float threeWords = Block("The cat would like", {0, 0}).PreferredSize().x + 4;
    EXPECT_THAT(Lines("The cat would like fish", threeWords), ElementsAre("The cat would ", "like fish"));
    EXPECT_THAT(Lines("고양이가 마을에 왔어요", 240), ElementsAre("고양이가 ", "마을에 왔어요"));
    EXPECT_THAT(Lines("猫来了。好的", 85), ElementsAre("猫来", "了。", "好的"));
    EXPECT_THAT(Lines("แมวชอบกินปลา", 160), ElementsAre("แมว", "ชอบกิน", "ปลา"));
    // Where one line costs it little of its size, it keeps to one.
    const float login = Block("Se connecter", {0, 0}).PreferredSize().x;
    const TextLayout caption = Block("Se connecter", {login * 0.92f, 120}, {}).Layout();
    EXPECT_EQ(caption.LineCount, 1u);
    EXPECT_GT(caption.FontSize, 35);
    // So does a paragraph that two lines hold at nearly its size, rather than leave a short line between two, and its
    // box grows for those two.
    const std::string card = "Plays come back every day, and an ad gives you one more.";
    const float cardWidth = Block(card, {0, 0}).PreferredSize().x * 0.5f * 0.95f;
    const TextBlock tight = Block(card, {cardWidth, 0}, {});
    EXPECT_EQ(tight.Layout().LineCount, 2u);
    EXPECT_GT(tight.Layout().FontSize, 40 * 0.88f);
    EXPECT_NEAR(tight.PreferredSize(cardWidth).y, tight.Layout().Bounds.Height(), 0.5f);
    EXPECT_EQ(Block(card, {cardWidth, 0}, {.MinScale = 1}).Layout().LineCount, 3u);
    // A name of two words takes a line each at full size.
    const float workshop = Block("Molehill workshop", {0, 0}).PreferredSize().x;
    EXPECT_THAT(Lines("Molehill workshop", workshop * 0.7f), ElementsAre("Molehill ", "workshop"));
    EXPECT_EQ(Block("Molehill workshop", {workshop * 0.7f, 120}, {}).Layout().FontSize, 40);
    // A name of three words breaks before its second word rather than shrink or leave its last alone.
    const float name = Block("Boîte aux lettres", {0, 0}).PreferredSize().x;
    EXPECT_THAT(Lines("Boîte aux lettres", name * 0.75f), ElementsAre("Boîte ", "aux lettres"));
    const TextLayout cell = Block("Boîte aux lettres", {name * 0.75f, 120}, {}).Layout();
    EXPECT_EQ(cell.FontSize, 40);
    EXPECT_TRUE(cell.Fits);
    EXPECT_THAT(Lines("MMMM", 75), ElementsAre("MM", "MM"));
    EXPECT_THAT(Lines("น้ำ", 1), ElementsAre("น้ำ"));
    // A hyphen breaks a compound between words, never a part of one or two letters off it.
    const float byEmail = Block("Write to us by e-", {0, 0}).PreferredSize().x + 4;
    EXPECT_THAT(Lines("Write to us by e-mail now", byEmail), ElementsAre("Write to us by ", "e-mail now"));
    const float wool = Block("Knäuel-", {0, 0}).PreferredSize().x + 4;
    EXPECT_THAT(Lines("Knäuel-Gewirr", wool), ElementsAre("Knäuel-", "Gewirr"));
}

TEST(TextLayout, JapaneseBreaksBetweenPhrases) {
    Localization::SetLanguage("Japanese");
    // A run of katakana, a number with its counter and a word with its particles stay together.
    EXPECT_THAT(Lines("1回ステージクリアでコインがもらえます", 364),
                ElementsAre("1回", "ステージクリアで", "コインがもらえます"));
    EXPECT_THAT(Lines("ありがとう。数時間旅をして、", 330), ElementsAre("ありがとう。", "数時間旅をして、"));
    // Nor does a paragraph's last phrase stand alone, though the first line keeps only one.
    EXPECT_THAT(Lines("どちらを選んでもゲームは同じです。", 484),
                ElementsAre("どちらを選んでも", "ゲームは同じです。"));
    const std::string question = "キルトムーアがあなたの遊び方を記録してもよいですか？";
    EXPECT_THAT(Lines(question, 640), ElementsAre("キルトムーアがあなたの", "遊び方を記録してもよいですか？"));
    EXPECT_EQ(Block(question, {640, 120}, {}).Layout().FontSize, 40);
    // Where the phrase breaker would part a compound or a verb's endings, the line breaks where a phrase's kana close.
    EXPECT_THAT(
        Lines("カードをタップすると裏返ります。金色のエースが隠れています。全部見つける", 404),
        ElementsAre("カードをタップすると", "裏返ります。金色の", "エースが", "隠れています。", "全部見つける"));
    // A katakana word keeps the kana that it takes, at any width.
    for (float width = 280; width < 600; width += 20) {
        for (const std::string& line : Lines("ボタンをクリアするとモグラたちがノックします", width)) {
            EXPECT_FALSE(line.starts_with("する") || line.starts_with("たち") || line.starts_with("します"))
                << width << " " << line;
        }
    }
    // A change of script is no phrase's end: a compound verb, a word with its kana, a noun of two scripts or with its
    // Latin part, and a word with its long-vowel mark stay whole, at any width.
    const std::string compounds = "町で買い取って、数時間ごとに持ち帰った貝がらベッドの注文IDです。にゃいすー！";
    for (float width = 300; width < 900; width += 20) {
        for (const std::string& line : Lines(compounds, width)) {
            for (const char* part : {"取って", "ごとに", "帰った", "ベッド", "ID", "ー"})
                EXPECT_FALSE(line.starts_with(part)) << width << " " << line;
        }
    }
    // A name split for want of room leaves no single kana alone.
    const float lavender = Block("ラベンダーのしげ", {0, 0}).PreferredSize().x + 2;
    EXPECT_THAT(Lines("ラベンダーのしげみ", lavender), ElementsAre("ラベンダーのし", "げみ"));
    Localization::SetLanguage("Chinese (Traditional)");
    EXPECT_THAT(Lines("ありがとう", 125), ElementsAre("ありが", "とう"));
}

TEST(TextLayout, AThaiLastLineIsNoShortTail) {
    Localization::SetLanguage("Thai");
    const std::string text = "แมวของคุณชอบกินปลาทุกวันและนอนหลับบนหมอนของคุณ";
    for (float width = 300; width < 700; width += 25) {
        const std::vector<std::string> lines = Lines(text, width);
        if (lines.size() < 2) continue;
        const float last = Block(lines.back(), {0, 0}).PreferredSize().x;
        const float above = Block(lines[lines.size() - 2], {0, 0}).PreferredSize().x;
        EXPECT_GE(last, above * 0.3f) << width << " " << lines.back();
    }
    Localization::SetLanguage(Localization::English);
}

TEST(TextLayout, ALongWordBreaksAtItsSoftHyphenAtFullSize) {
    const std::string porch = "Streuner\u00ADveranda";
    const float whole = Block(porch, {0, 0}).PreferredSize().x;
    const float half = Block("Streuner-", {0, 0}).PreferredSize().x;
    EXPECT_THAT(Lines(porch, whole - 10), ElementsAre("Streuner\u00AD", "veranda"));
    // Where one line would cost it more than an eighth of its size.
    const TextLayout broken = Block(porch, {whole * 0.8f, 200}, {}).Layout();
    EXPECT_EQ(broken.FontSize, 40);
    EXPECT_TRUE(broken.Fits);
    // The hyphen is drawn, and takes its room on the line; unbroken, the word shows none.
    EXPECT_THAT(broken.Hyphens, ElementsAre(8u));
    EXPECT_NEAR(broken.Bounds.Width(), half, 3);
    EXPECT_TRUE(Block(porch, {whole, 200}, {}).Layout().Hyphens.empty());
    EXPECT_NEAR(Block(porch, {0, 0}).PreferredSize().x, Block("Streunerveranda", {0, 0}).PreferredSize().x, 0.01f);
    // Where its first half and the hyphen would not fit, it shrinks.
    EXPECT_LT(Block(porch, {half - 6, 200}, {}).Layout().FontSize, 40);

    // Japanese writes no hyphen, and the phrase after the break does not count as a last word standing alone.
    Localization::SetLanguage("Japanese");
    const std::string japanese = "のらネコの\u00AD縁側";
    const TextLayout phrase = Block(japanese, {Block("のらネコの", {0, 0}).PreferredSize().x + 2, 200}, {}).Layout();
    EXPECT_EQ(phrase.LineCount, 2u);
    EXPECT_EQ(phrase.FontSize, 40);
    EXPECT_TRUE(phrase.Hyphens.empty());
    Localization::SetLanguage(Localization::English);
}

TEST(TextLayout, AnIconStaysWithItsAmount) {
    const TextBlock block = Block(R"(Pay <sprite="coin"> 1200)", {170, 0});
    const auto& characters = block.Layout().Characters;
    EXPECT_LT(characters[4].Pen.y, characters[0].Pen.y);
    EXPECT_EQ(characters[4].Pen.y, characters[6].Pen.y);
}

TEST(TextLayout, ShrinksOnlyAsFarAsItMust) {
    const std::string text = "A new friend would like to move in";
    const Vec2 preferred = Block(text, {0, 0}).PreferredSize();
    EXPECT_EQ(Block(text, preferred, {}).Layout().FontSize, 40);
    EXPECT_EQ(Block(text, preferred, {}).Layout().LineCount, 1u);

    const TextLayout narrow = Block(text, {preferred.x * 0.75f, preferred.y}, {}).Layout();
    EXPECT_NEAR(narrow.FontSize, 29.5f, 1);
    EXPECT_LE(narrow.Bounds.Width(), preferred.x * 0.75f);
    EXPECT_EQ(Block("Congratulations", {200, 400}, {}).Layout().LineCount, 1u);
    EXPECT_EQ(Block(text, {10, 10}, {}).Layout().FontSize, 16);

    // To keep its last phrase company, a text in a box of any height gives up an eighth of its size at most: any
    // smaller, it would read small beside the steps around it.
    Localization::SetLanguage("Japanese");
    const TextLayout step =
        Block("レベルに負けると水に落ちます。池が落ち着くまでチャレンジはおしまい。", {600, 0}, {.Floor = 26}).Layout();
    Localization::SetLanguage(Localization::English);
    EXPECT_GE(step.FontSize, 40 * 0.88f);
}

TEST(TextLayout, ShrinksBeforeItWrapsBadlyButNeverUnderItsFloor) {
    const float lineHeight = Block("Hi", {0, 0}).PreferredSize().y;
    // Broken, it would fit at full size in two lines; it shrinks onto one instead.
    for (const char* text : {"Congratulations"}) {
        const float oneLine = Block(text, {0, 0}).PreferredSize().x;
        const TextLayout layout = Block(text, {oneLine * 0.8f, lineHeight * 2.5f}, {}).Layout();
        EXPECT_EQ(layout.LineCount, 1u) << text;
        EXPECT_TRUE(layout.Fits) << text;
        EXPECT_NEAR(layout.FontSize, 32, 1.5f) << text;
    }
    // A name of three words is no running text: it keeps its size on two lines, breaking before its second word
    // unless that leaves a short word hanging.
    const float nameLine = Block("A cat Constantinople", {0, 0}).PreferredSize().x;
    const TextLayout name = Block("A cat Constantinople", {nameLine * 0.8f, lineHeight * 2.5f}, {}).Layout();
    EXPECT_EQ(name.FontSize, 40);
    EXPECT_TRUE(name.Fits);
    EXPECT_THAT(Lines("A cat Constantinople", nameLine * 0.8f), ElementsAre("A cat ", "Constantinople"));
    // Where even its floor leaves the last word alone, it keeps the largest size at which it stays in its box.
    const std::string sentence = "I saw hippopotamuses incomprehensibly";
    const float threeWords = Block("I saw hippopotamuses", {0, 0}).PreferredSize().x + 4;
    const TextLayout alone = Block(sentence, {threeWords, lineHeight * 2.2f}, {.MinScale = 0.4f, .Floor = 26}).Layout();
    EXPECT_EQ(alone.FontSize, 40);
    EXPECT_EQ(alone.LineCount, 2u);
    EXPECT_FALSE(alone.Fits);
    // A primary label stops at its floor, and says that it does not fit there.
    const TextLayout floored = Block("A new friend would like to move in", {100, 60}, {.Floor = 32}).Layout();
    EXPECT_EQ(floored.FontSize, 32);
    EXPECT_FALSE(floored.Fits);
    EXPECT_TRUE(Block("Hi", {100, 60}, {.Floor = 32}).Layout().Fits);
    // A floor over the label's own size keeps that size.
    EXPECT_EQ(Block("A new friend", {10, 10}, {.Size = 30, .Floor = 32}).Layout().FontSize, 30);
}

TEST(TextLayout, AlignsInItsBox) {
    const Rect topRight = Block("Hi ", {400, 200}, {.Align = TextAlign::TopRight}).Layout().Characters[1].Cell;
    EXPECT_LT(glm::distance(topRight.Max, Vec2(400, 200)), 0.01f);
    EXPECT_LT(glm::distance(Block("Hi\nthere", {400, 200}).Bounds().Center(), Vec2(200, 100)), 0.01f);
}

TEST(TextLayout, FindsLinksAndCarets) {
    const TextBlock links = Block(R"(See <link="terms">this</link>.)", {400, 60});
    EXPECT_EQ(links.LinkAt(links.Layout().Characters[5].Cell.Center()), "terms");
    EXPECT_EQ(links.LinkAt(links.Layout().Characters[1].Cell.Center()), "");

    const TextBlock field = Block("a냥\nb", {400, 200});
    for (const size_t offset : {0, 1, 4, 5, 6}) EXPECT_EQ(field.OffsetAt(field.CaretAt(offset).Center()), offset);
    EXPECT_GT(Block("", {400, 60}).CaretAt(0).Height(), 40);
}

}  // namespace
}  // namespace qm
