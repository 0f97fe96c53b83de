#include "engine/text/ShapedText.h"

#include "core/ProcessState.h"
#include "engine/text/Localization.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ranges>
#include <span>
#include <string>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace qm {
namespace {

/// One line breaker for each language that has been read, made when a text of it first wraps.
ProcessState<std::map<std::string, std::unique_ptr<icu::BreakIterator>, std::less<>>> LineBreakers;

/// Japanese writes no spaces, and the standard lets a line break between any two kana or Han; Japanese breaks
/// between phrases instead, so that a run of katakana, a number and its counter, and a word with its particles stay
/// together. Chinese keeps the standard's breaks.
icu::BreakIterator* LineBreakerFor(std::string_view languageCode) {
    auto& breakers = *LineBreakers;
    auto found = breakers.find(languageCode);
    if (found == breakers.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = languageCode == "ja" ? icu::Locale("ja@lw=phrase") : icu::Locale::getRoot();
        std::unique_ptr<icu::BreakIterator> breaker(icu::BreakIterator::createLineInstance(locale, status));
        found = breakers.emplace(std::string(languageCode), U_SUCCESS(status) ? std::move(breaker) : nullptr).first;
    }
    return found->second.get();
}

UChar32 CodeOf(const StyledCharacter& character) {
    return static_cast<UChar32>(character.CodePoint);
}

bool HasGlyph(const StyledCharacter& character) {
    const auto category = U_GET_GC_MASK(CodeOf(character));
    return !character.Sprite && !character.Gap && (category & (U_GC_CC_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) == 0;
}

/// Marks and joiners stay in the font of what they attach to, whenever that can be done.
const Font* FontFor(const StyledCharacter& character, const Font* previous, std::string_view languageCode,
                    FontRole role) {
    if (!HasGlyph(character)) {
        return nullptr;
    }
    if (u_hasBinaryProperty(CodeOf(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
        return previous;
    }
    const bool isMark = (U_GET_GC_MASK(CodeOf(character)) & U_GC_M_MASK) != 0;
    return isMark && previous && previous->Covers(character.CodePoint)
               ? previous
               : Font::For(character.CodePoint, languageCode, role);
}

/// Korean reads best when wrapped between words only, though the standard allows it between any two syllables.
bool IsInsideKoreanWord(const StyledCharacter& before, const StyledCharacter& after) {
    return !u_isUWhiteSpace(CodeOf(before)) &&
           (uscript_hasScript(CodeOf(after), USCRIPT_HANGUL) ||
            (uscript_hasScript(CodeOf(before), USCRIPT_HANGUL) && u_isalnum(CodeOf(before))));
}

/// What a Japanese line break looks at: the script of a character, with the long-vowel mark that katakana shares with
/// hiragana (クリー) as katakana, and a Latin letter or a digit, of either width, as Latin.
enum class JapaneseScript { Kanji, Hiragana, Katakana, Latin, Other };

JapaneseScript JapaneseScriptOf(const StyledCharacter& character) {
    const UChar32 code = CodeOf(character);
    if (code == U'\u30FC') return JapaneseScript::Katakana;
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(code, &status)) {
        case USCRIPT_HAN: return JapaneseScript::Kanji;
        case USCRIPT_HIRAGANA: return JapaneseScript::Hiragana;
        case USCRIPT_KATAKANA: return JapaneseScript::Katakana;
        default: return u_isalnum(code) ? JapaneseScript::Latin : JapaneseScript::Other;
    }
}

/// The kana that a phrase's particles and endings close on: particles (を, が, に, で, と, の, も...), the endings of
/// verbs, adjectives and auxiliaries (ます, した, ない, 来る, 遊ぶ...) and the hiragana words that stand alone (すぐ,
/// ここ). The stem of a verb before another verb or a noun (買い, 持ち, 受け, 出し) closes on none of them: い and し
/// close no phrase where they follow a kanji alone.
constexpr std::u32string_view PhraseEndingKana =
    U"をがにはへとでものやかてばねよなわぞさただうくぐすつぬぶむるずんこまろいし";
/// The particles whose last kana ends no phrase elsewhere (貝がら, 取り).
constexpr std::u32string_view PhraseEndingParticles[] = {U"から", U"なら", U"たら",   U"だら", U"ながら", U"より",
                                                         U"たり", U"だり", U"ばかり", U"けど", U"など",   U"ほど"};

/// Whether the hiragana in front of `end` closes a phrase: a particle or an ending after its word, or a word of
/// hiragana whole.
bool ClosesAPhrase(std::span<const StyledCharacter> text, size_t end) {
    size_t first = end;
    while (first > 0 && JapaneseScriptOf(text[first - 1]) == JapaneseScript::Hiragana) --first;
    if (first == end) return false;
    std::u32string kana;
    for (size_t i = first; i < end; ++i) kana += text[i].CodePoint;
    const bool followsKanji = first > 0 && JapaneseScriptOf(text[first - 1]) == JapaneseScript::Kanji;
    if (followsKanji && (kana == U"い" || kana == U"し")) return false;
    return PhraseEndingKana.find(kana.back()) != std::u32string_view::npos ||
           std::ranges::any_of(PhraseEndingParticles,
                               [&](std::u32string_view particle) { return kana.ends_with(particle); });
}

/// Whether a number and its counter of kanji stand in front of `end` (1回, 24時間): a phrase of their own.
bool IsACount(std::span<const StyledCharacter> text, size_t end) {
    size_t first = end;
    while (first > 0 && end - first < 2 && JapaneseScriptOf(text[first - 1]) == JapaneseScript::Kanji) --first;
    return first > 0 && first < end && u_isdigit(CodeOf(text[first - 1]));
}

/// The phrase breaker now and then parts a word (裏|返る, 数時間|ごとに, 注文|ID) or a compound (買い|取る, 貝がら|
/// ベッド, 町|ランキング). A Japanese line breaks between phrases only: after punctuation or a space, or where a
/// phrase's kana close before the next word. It never breaks inside one script, nor before a long-vowel mark, nor from
/// a word into its kana (クリアする, 数時間ごとに), nor between the parts of a noun (子ネコ, 注文ID); a number with its
/// counter is a phrase of its own (1回|ステージ).
bool IsInsideJapanesePhrase(std::span<const StyledCharacter> text, size_t at) {
    if (text[at].CodePoint == U'\u30FC') return true;
    const JapaneseScript before = JapaneseScriptOf(text[at - 1]);
    const JapaneseScript after = JapaneseScriptOf(text[at]);
    if (before == JapaneseScript::Other || after == JapaneseScript::Other) return false;
    if (before == JapaneseScript::Kanji && after == JapaneseScript::Katakana) return !IsACount(text, at);
    return before != JapaneseScript::Hiragana || after == JapaneseScript::Hiragana || !ClosesAPhrase(text, at);
}

/// Japanese, Chinese, Korean and Thai break a long word at a soft hyphen without writing one.
bool WritesAHyphen(const StyledCharacter& before) {
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(CodeOf(before), &status)) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_HANGUL:
        case USCRIPT_THAI: return false;
        default: return true;
    }
}

}  // namespace

ShapedText::ShapedText(StyledText text, FontRole role)
    : _styled(std::move(text)), _advances(Count()), _startsCluster(Count()) {
    std::u32string codePoints;
    std::vector<const Font*> fonts;
    // Han takes the forms of the language that it is read in.
    const std::string_view languageCode = Localization::CodeOf(Localization::CurrentLanguage());
    for (const StyledCharacter& character : _styled.Characters) {
        codePoints += character.CodePoint;
        fonts.push_back(FontFor(character, fonts.empty() ? nullptr : fonts.back(), languageCode, role));
    }
    for (size_t first = 0, end = 1; first < Count(); first = end++) {
        const StyledCharacter& character = (*this)[first];
        if (!fonts[first]) {
            _startsCluster[first] = true;
            _advances[first] = character.Scale * (character.Sprite ? SpriteAdvance : character.Gap.value_or(0.0f));
            continue;
        }
        while (end < Count() && fonts[end] == fonts[first]) {
            ++end;
        }
        fonts[first]->Shape(codePoints, first, end - first, _glyphs);
    }
    std::erase_if(_glyphs, [this](const ShapedGlyph& glyph) { return IsSoftHyphen(glyph.Character); });
    for (ShapedGlyph& glyph : _glyphs) {
        const float scale = (*this)[glyph.Character].Scale;
        glyph.Offset = glyph.Offset * scale + Vec2(_advances[glyph.Character], 0.0f);
        _advances[glyph.Character] += glyph.Advance * scale;
        _startsCluster[glyph.Character] = true;
    }
    for (size_t i = 1; i < Count(); ++i) {
        if (!IsSoftHyphen(i)) continue;
        _startsCluster[i] = true;
        const Font* face = fonts[i - 1] ? fonts[i - 1] : Font::For(U'-', languageCode, role);
        if (!WritesAHyphen((*this)[i - 1]) || !face) continue;
        const size_t first = _hyphens.size();
        face->Shape(U"-", 0, 1, _hyphens);
        for (size_t glyph = first; glyph < _hyphens.size(); ++glyph) {
            _hyphens[glyph].Character = i;
            _hyphens[glyph].Offset *= (*this)[i].Scale;
            _hyphens[glyph].Advance *= (*this)[i].Scale;
        }
    }
}

float ShapedText::HyphenAdvance(size_t character) const {
    float advance = 0.0f;
    for (const ShapedGlyph& glyph : _hyphens) {
        if (glyph.Character == character) advance += glyph.Advance;
    }
    return advance;
}

bool ShapedText::IsBlank(size_t character) const {
    return u_isUWhiteSpace(CodeOf((*this)[character]));
}

bool ShapedText::IsThai(size_t character) const {
    return character < Count() && uscript_hasScript(CodeOf((*this)[character]), USCRIPT_THAI);
}

bool ShapedText::IsNewline(size_t character) const {
    const char32_t codePoint = (*this)[character].CodePoint;
    return codePoint == U'\n' || codePoint == U'\u2028' || codePoint == U'\u2029';
}

bool ShapedText::CanBreakBefore(size_t character) const {
    if (_breaks.empty()) {
        FindBreaks();
    }
    return _breaks[character];
}

void ShapedText::FindBreaks() const {
    _breaks.assign(Count(), false);
    const std::string_view languageCode = Localization::CodeOf(Localization::CurrentLanguage());
    const bool isJapanese = languageCode == "ja";
    icu::BreakIterator* breaker = LineBreakerFor(languageCode);
    if (!breaker) {
        return;
    }
    icu::UnicodeString text;
    for (const StyledCharacter& character : _styled.Characters) {
        text.append(CodeOf(character));
    }
    breaker->setText(text);
    int32_t boundary = breaker->first();
    for (int32_t unit = 0; const size_t i : std::views::iota(size_t{0}, Count())) {
        if (unit == boundary) {
            // An icon and the amount after it are one word.
            const bool followsIcon =
                (i > 0 && (*this)[i - 1].Sprite) || (i > 1 && (*this)[i - 2].Sprite && IsBlank(i - 1));
            _breaks[i] = i > 0 && !followsIcon && !IsInsideKoreanWord((*this)[i - 1], (*this)[i]) &&
                         !(isJapanese && IsInsideJapanesePhrase(_styled.Characters, i));
            boundary = breaker->next();
        }
        unit += U16_LENGTH(CodeOf((*this)[i]));
    }
}

}  // namespace qm
