/*
 * Reads, writes, measures and classifies Unicode text on top of ICU. UTF-8 is taken apart in
 * Decode alone; NextCodePoint turns its negative result into U+FFFD, and the loops that decode,
 * count and truncate go through it, so they agree on where a character ends. Whole-text
 * conversions to UTF-16 and the normal form use icu::UnicodeString instead, whose lengths are
 * 32-bit. The category tests share one mask lookup.
 */
#include "core/text/Unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Error.h"

namespace qm {
namespace {

/// Negative for a broken sequence.
UChar32 Decode(std::string_view text, std::size_t& position) {
    // The macro counts in int, so it gets a pointer to the current character and at most
    // U8_MAX_LENGTH bytes, which keeps long texts within its range. It reads the first byte
    // unchecked: the position must be below the size.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data()) + position;
    const int available = static_cast<int>(std::min<std::size_t>(text.size() - position, U8_MAX_LENGTH));
    int length = 0;
    UChar32 character = 0;
    // Even a broken sequence consumes at least one byte, and the loops over a text rely on that to
    // end.
    U8_NEXT(bytes, length, available, character);
    position += static_cast<std::size_t>(length);
    return character;
}

int Utf16Units(char32_t character) {
    // Characters above U+FFFF take a surrogate pair in UTF-16.
    return character > 0xFFFF ? 2 : 1;
}

bool IsIn(char32_t character, std::uint32_t categories) {
    // The lookup gives a single bit for the character's general category, so one test can cover a
    // union of categories.
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & categories) != 0;
}

icu::UnicodeString ToIcu(std::string_view text) {
    return icu::UnicodeString::fromUTF8({text.data(), static_cast<std::int32_t>(text.size())});
}

std::string FromIcu(const icu::UnicodeString& units) {
    std::string text;
    units.toUTF8String(text);
    return text;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    // At the end the position stays where it is, so a loop must test it against the size and not
    // wait for a special result.
    if (position >= text.size()) return ReplacementCharacter;
    const UChar32 character = Decode(text, position);
    return character < 0 ? ReplacementCharacter : static_cast<char32_t>(character);
}

void AppendUtf8(std::string& text, char32_t character) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values beyond U+10FFFF, which have no
    // UTF-8 form, must be replaced first.
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = ReplacementCharacter;
    std::array<char, U8_MAX_LENGTH> bytes{};
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes.data(), length);
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        // Decode is asked directly because after NextCodePoint a broken sequence would look the
        // same as a real U+FFFD, which is valid text.
        if (Decode(text, position) < 0) return false;
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    for (std::size_t position = 0; position < text.size();) characters += NextCodePoint(text, position);
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) AppendUtf8(text, character);
    return text;
}

int Utf16Length(std::string_view text) {
    int units = 0;
    for (std::size_t position = 0; position < text.size();) units += Utf16Units(NextCodePoint(text, position));
    return units;
}

std::string TruncateUtf16(std::string_view text, int maxUnits) {
    std::size_t end = 0;
    // The step that moves the end is skipped by the break, so the end stays before the character
    // that did not fit. With a limit of 2, "a😀" leaves 1 after "a" and -1 after the emoji, and
    // gives "a". A limit of zero or less gives an empty text.
    for (std::size_t position = 0; position < text.size(); end = position) {
        maxUnits -= Utf16Units(NextCodePoint(text, position));
        if (maxUnits < 0) break;
    }
    return std::string(text.substr(0, end));
}

std::u16string ToUtf16(std::string_view text) {
    const icu::UnicodeString units = ToIcu(text);
    // The length is passed along because ICU's buffer need not end in a zero.
    return {units.getBuffer(), static_cast<std::size_t>(units.length())};
}

std::string FromUtf16(std::u16string_view units) {
    return FromIcu({units.data(), static_cast<std::int32_t>(units.size())});
}

std::string NormalizeNfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw Error(std::string("Unicode data is unavailable: ") + u_errorName(status));
    return FromIcu(nfc->normalize(ToIcu(text), status));
}

bool IsWhiteSpace(char32_t character) {
    // ASCII is answered without a table lookup: the blank and U+0009 to U+000D. Beyond it the
    // White_Space property decides, which includes the no-break space U+00A0.
    if (character < 0x80) return character == ' ' || (character >= '\t' && character <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

bool IsLetter(char32_t character) {
    return IsIn(character, U_GC_L_MASK);
}

bool IsDigit(char32_t character) {
    return IsIn(character, U_GC_ND_MASK);
}

bool IsLetterOrDigit(char32_t character) {
    return IsIn(character, U_GC_L_MASK | U_GC_ND_MASK);
}

bool IsUpper(char32_t character) {
    // Title case letters such as U+01C5 have a category of their own and are neither upper nor
    // lower here, though IsLetter accepts them.
    return IsIn(character, U_GC_LU_MASK);
}

bool IsLower(char32_t character) {
    return IsIn(character, U_GC_LL_MASK);
}

bool IsPunctuation(char32_t character) {
    return IsIn(character, U_GC_P_MASK);
}

bool IsSymbol(char32_t character) {
    return IsIn(character, U_GC_S_MASK);
}

bool IsControl(char32_t character) {
    return IsIn(character, U_GC_CC_MASK);
}

bool IsFormatCharacter(char32_t character) {
    return IsIn(character, U_GC_CF_MASK);
}

bool IsCombiningMark(char32_t character) {
    return IsIn(character, U_GC_M_MASK);
}

char32_t ToLower(char32_t character) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(character)));
}

char32_t ToUpper(char32_t character) {
    // One character gives exactly one, so "ß", whose full upper case is "SS", stays as it is.
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(character)));
}

}  // namespace qm
