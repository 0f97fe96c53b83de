/*
 * Loads the contact details and picks a social page by language code. Read fetches the settings on
 * each call, and Bind pairs their field names with the members. If loading gives nothing, the
 * texts are all empty.
 */
#include "logic/support/ContactSettings.h"

#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"

namespace qm {

ContactSettings ContactSettings::Read() {
    const auto settings = LoadSettings<ContactSettings>("Settings/Contact");
    return settings ? *settings : ContactSettings{};
}

void ContactSettings::Bind(Fields& fields) {
    fields.Value("_supportAddress", SupportAddress);
    fields.Value("_privacyPolicyUrl", PrivacyPolicyUrl);
    fields.Value("_termsOfServiceUrl", TermsOfServiceUrl);
    fields.Value("_supportPortalUrl", SupportPortalUrl);
    fields.Value("_orderIdArticleUrl", OrderIdArticleUrl);
    fields.Value("_facebookGlobalUrl", FacebookGlobalUrl);
    fields.Value("_facebookKoreanUrl", FacebookKoreanUrl);
    fields.Value("_instagramGlobalUrl", InstagramGlobalUrl);
    fields.Value("_instagramKoreanUrl", InstagramKoreanUrl);
    fields.Value("_twitterJapaneseUrl", TwitterJapaneseUrl);
}

std::string SnsChannelUrls::GetFacebookUrl(std::string_view languageCode) {
    const auto contact = ContactSettings::Read();
    // The match is exact: "ko" gives the Korean page, while "ko-KR" or an empty code gives the
    // global one.
    return IsKorean(languageCode) ? contact.FacebookKoreanUrl : contact.FacebookGlobalUrl;
}

std::string SnsChannelUrls::GetInstagramUrl(std::string_view languageCode) {
    const auto contact = ContactSettings::Read();
    return IsKorean(languageCode) ? contact.InstagramKoreanUrl : contact.InstagramGlobalUrl;
}

std::optional<std::string> SnsChannelUrls::TryGetTwitterUrl(std::string_view languageCode) {
    if (languageCode != JapaneseLanguageCode) return std::nullopt;
    // A returned value can still be an empty text, when the settings could not be loaded.
    return ContactSettings::Read().TwitterJapaneseUrl;
}

}  // namespace qm
