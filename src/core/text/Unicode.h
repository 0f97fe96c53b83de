#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// The character at `position`, which moves past it. A broken sequence reads as U+FFFD and always makes progress.
char32_t NextCodePoint(std::string_view text, std::size_t& position);
void AppendUtf8(std::string& text, char32_t character);
bool IsValidUtf8(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

/// Stored limits and hashes count UTF-16 units.
int Utf16Length(std::string_view text);
/// The longest start of the text within the limit. It never cuts a character in two.
std::string TruncateUtf16(std::string_view text, int maxUnits);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);

/// The composed normal form, NFC.
std::string NormalizeNfc(std::string_view text);

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
/// A decimal digit of any script.
bool IsDigit(char32_t character);
bool IsLetterOrDigit(char32_t character);
bool IsUpper(char32_t character);
bool IsLower(char32_t character);
bool IsPunctuation(char32_t character);
bool IsSymbol(char32_t character);
bool IsControl(char32_t character);
/// An invisible formatting character, such as a zero-width joiner or a direction mark.
bool IsFormatCharacter(char32_t character);
bool IsCombiningMark(char32_t character);
char32_t ToLower(char32_t character);
char32_t ToUpper(char32_t character);

constexpr bool IsAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}
constexpr bool IsAsciiLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

}  // namespace qm
