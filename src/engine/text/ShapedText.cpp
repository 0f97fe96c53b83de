#include "engine/text/ShapedText.h"

#include "core/ProcessState.h"
#include "engine/text/Localization.h"

#include <functional>
#include <map>
#include <memory>
#include <ranges>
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

/// Katakana, with the long-vowel mark that it shares with hiragana (クリー).
bool IsKatakana(const StyledCharacter& character) {
    return character.CodePoint == U'\u30FC' || uscript_hasScript(CodeOf(character), USCRIPT_KATAKANA);
}

/// The phrase breaker now and then parts a kanji compound (裏|返る) or a run of kana endings (隠れ|ています); a
/// Japanese line breaks only where the script changes, or after punctuation, and never between a katakana word and the
/// kana that it takes (クリアする, モグラたちが).
bool IsInsideJapaneseWord(const StyledCharacter& before, const StyledCharacter& after) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(CodeOf(before), &status);
    const UScriptCode next = uscript_getScript(CodeOf(after), &status);
    return ((script == USCRIPT_HAN || script == USCRIPT_HIRAGANA) && next == script) ||
           (IsKatakana(before) && next == USCRIPT_HIRAGANA);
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
                         !(isJapanese && IsInsideJapaneseWord((*this)[i - 1], (*this)[i]));
            boundary = breaker->next();
        }
        unit += U16_LENGTH(CodeOf((*this)[i]));
    }
}

}  // namespace qm
