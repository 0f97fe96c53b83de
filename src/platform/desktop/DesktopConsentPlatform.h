#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/async/Task.h"
#include "platform/ConsentPlatform.h"

namespace qm {

/// Asks for consent where the computer's locale names a country that requires it, through a form that the game draws.
class DesktopConsentPlatform final : public IConsentPlatform, public Shared {
public:
    static DesktopConsentPlatform& Current();
    /// Whether a locale such as "de_DE.UTF-8" is of the European Economic Area, the United Kingdom or Switzerland.
    static bool IsRegulatedLocale(std::string_view locale);

    DesktopConsentPlatform();

    void UpdateConsentInfo(ConsentCompletion onCompleted) override;
    ConsentStatus Status() const override { return _status; }
    bool IsConsentFormAvailable() const override { return IsRegulatedRegion && Presenter; }
    PrivacyOptionsRequirement PrivacyOptions() const override;
    bool CanRequestAds() const override;
    void LoadConsentForm(FormLoaded onLoaded) override;
    void ShowPrivacyOptionsForm(ConsentCompletion onDismissed) override;

    /// Shows the form, given the player's earlier answer if there is one, and gives whether they agree. Until it is
    /// set no form is available. An error from it, or a cancellation, leaves the stored answer as it was.
    std::function<Task<bool>(std::optional<bool> earlierAnswer)> Presenter;
    /// Off screen it begins false, so that recorded play is the same on every computer.
    bool IsRegulatedRegion = false;
    /// While it is set, every operation ends with this error.
    std::optional<ConsentFormError> Failure;

private:
    class Form;

    std::optional<ConsentFormError> FormError() const;
    Task<> PresentAsync(ConsentCompletion onDismissed);

    ConsentStatus _status = ConsentStatus::Unknown;
};

}  // namespace qm
