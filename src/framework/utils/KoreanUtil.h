#pragma once

#include <string>
#include <string_view>

/// Chooses the form of a Korean particle that fits the syllable before it.
namespace qm::KoreanUtil {

/// Replaces every token such as "(이)가" or "(으)로".
std::string ValidateJosa(std::string_view text);
/// The same, looking past one markup tag that ends right before a token.
std::string ValidateJosaForRichText(std::string_view text);

/// Whether this is a Hangul syllable with a final consonant.
bool HasJong(char32_t character);
bool HasJongExceptRieul(char32_t character);

}  // namespace qm::KoreanUtil
