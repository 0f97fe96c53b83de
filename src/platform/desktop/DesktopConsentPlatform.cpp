/*
 * The locale decides whether consent is needed, the IConsentValueStore keeps the answer, and
 * Presenter asks for it. The status is Unknown until UpdateConsentInfo or an answered form sets
 * it. A loaded form and the privacy options form both end in PresentAsync, which stores the
 * answer, and FormError decides beforehand whether a form can be shown at all.
 */
#include "platform/desktop/DesktopConsentPlatform.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/Strings.h"
#include "platform/Environment.h"
#include "platform/Ports.h"

namespace qm {
namespace {

constexpr std::size_t PurposeCount = 11;
constexpr int InternalErrorCode = 1;
constexpr int NoFormErrorCode = 2;

// The first variable that is set and not empty wins, so LC_ALL overrides the others. The view
// points into the environment's own memory, so it is meant for immediate use.
std::string_view SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return {};
}

std::optional<bool> StoredAnswer() {
    const TcfSnapshot stored = Ports::Get<IConsentValueStore>().Load();
    if (stored.GdprApplies != 1 || !stored.PurposeConsents) return std::nullopt;
    // The first purpose can speak for all of them because PresentAsync writes the same digit for
    // each. An empty string counts as a refusal, not as a missing answer.
    return stored.PurposeConsents->starts_with('1');
}

}  // namespace

class DesktopConsentPlatform::Form final : public IConsentForm {
public:
    explicit Form(Handle<DesktopConsentPlatform> platform) : _platform(std::move(platform)) {}

    void Show(ConsentCompletion onDismissed) override { _platform->PresentAsync(std::move(onDismissed)).Forget(); }

private:
    Handle<DesktopConsentPlatform> _platform;
};

QM_DESKTOP_PORT(IConsentPlatform, DesktopConsentPlatform);

DesktopConsentPlatform& DesktopConsentPlatform::Current() {
    return Ports::GetAs<IConsentPlatform, DesktopConsentPlatform>();
}

bool DesktopConsentPlatform::IsRegulatedLocale(std::string_view locale) {
    // The binary search needs this list in alphabetical order, so a new country must go in its
    // sorted place.
    static constexpr std::string_view countries[] = {"AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI",
                                                     "FR", "GB", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU",
                                                     "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};
    // "fr_CH.UTF-8" splits into "fr", "CH" and "UTF-8", and the second piece is looked up. A bare
    // "C" has one piece and is not regulated.
    const auto pieces = SplitAny(locale, "_.@");
    return pieces.size() > 1 && std::ranges::binary_search(countries, std::string_view(pieces[1]));
}

DesktopConsentPlatform::DesktopConsentPlatform()
    : IsRegulatedRegion(!Environment::Current().IsHeadless && IsRegulatedLocale(SystemLocale())) {}

void DesktopConsentPlatform::UpdateConsentInfo(ConsentCompletion onCompleted) {
    // Returning here leaves the status and the store untouched.
    if (Failure) return onCompleted(Failure);
    if (IsRegulatedRegion) {
        _status = StoredAnswer().has_value() ? ConsentStatus::Obtained : ConsentStatus::Required;
    } else {
        _status = ConsentStatus::NotRequired;
    }
    // Obtained means the store already holds an answer, so this snapshot, which has no purposes,
    // is not written over it.
    if (_status != ConsentStatus::Obtained) {
        Ports::Get<IConsentValueStore>().Store({.GdprApplies = IsRegulatedRegion ? 1 : 0});
    }
    onCompleted(std::nullopt);
}

PrivacyOptionsRequirement DesktopConsentPlatform::PrivacyOptions() const {
    if (_status == ConsentStatus::Unknown) return PrivacyOptionsRequirement::Unknown;
    return IsRegulatedRegion ? PrivacyOptionsRequirement::Required : PrivacyOptionsRequirement::NotRequired;
}

bool DesktopConsentPlatform::CanRequestAds() const {
    // Obtained tells that the player answered, not that they agreed, so this is true after a
    // refusal too.
    return _status == ConsentStatus::NotRequired || _status == ConsentStatus::Obtained;
}

void DesktopConsentPlatform::LoadConsentForm(FormLoaded onLoaded) {
    const auto error = FormError();
    // The callback gets either a form or an error, never both.
    onLoaded(error ? nullptr : std::make_shared<Form>(this), error);
}

void DesktopConsentPlatform::ShowPrivacyOptionsForm(ConsentCompletion onDismissed) {
    PresentAsync(std::move(onDismissed)).Forget();
}

std::optional<ConsentFormError> DesktopConsentPlatform::FormError() const {
    // With no failure and a form available, this returns the empty Failure, which means no error.
    if (Failure || IsConsentFormAvailable()) return Failure;
    return ConsentFormError{NoFormErrorCode, "No consent form is available."};
}

Task<> DesktopConsentPlatform::PresentAsync(ConsentCompletion onDismissed) {
    auto error = FormError();
    if (!error) {
        try {
            const bool agrees = co_await Presenter(StoredAnswer());
            // Agreement is stored as eleven ones and refusal as eleven zeros. The status changes
            // only after the store call, so an exception from it or from Presenter leaves the
            // status as it was.
            Ports::Get<IConsentValueStore>().Store({1, std::string(PurposeCount, agrees ? '1' : '0')});
            _status = ConsentStatus::Obtained;
        } catch (const std::exception& failure) {
            error = {InternalErrorCode, failure.what()};
        }
    }
    // The callback runs outside the try block, so an exception of its own is not taken for a form
    // error and cannot cause a second call.
    onDismissed(error);
}

}  // namespace qm
