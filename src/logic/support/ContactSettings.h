#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

class Fields;

/// Where the team can be reached, from the resource "Settings/Contact".
struct ContactSettings {
    std::string SupportAddress;
    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceUrl;
    std::string SupportPortalUrl;
    /// The help article on finding a purchase's order id.
    std::string OrderIdArticleUrl;
    std::string FacebookGlobalUrl;
    std::string FacebookKoreanUrl;
    std::string InstagramGlobalUrl;
    std::string InstagramKoreanUrl;
    std::string TwitterJapaneseUrl;

    static ContactSettings Read();
    void Bind(Fields& fields);
};

/// Which of the game's pages a player is sent to, by language code.
namespace SnsChannelUrls {

inline constexpr std::string_view KoreanLanguageCode = "ko";
inline constexpr std::string_view JapaneseLanguageCode = "ja";

constexpr bool IsKorean(std::string_view languageCode) {
    return languageCode == KoreanLanguageCode;
}
std::string GetFacebookUrl(std::string_view languageCode);
std::string GetInstagramUrl(std::string_view languageCode);
/// There is only a Japanese one.
std::optional<std::string> TryGetTwitterUrl(std::string_view languageCode);

}  // namespace SnsChannelUrls

}  // namespace qm
