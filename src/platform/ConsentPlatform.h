#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Enum.h"

namespace qm {

QM_ENUM(ConsentStatus, Unknown, NotRequired, Required, Obtained);
QM_ENUM(PrivacyOptionsRequirement, Unknown, NotRequired, Required);

struct ConsentFormError {
    int Code = 0;
    std::string Message;
};

/// Called on the main thread when an operation ends, which may be much later or never.
using ConsentCompletion = std::function<void(const std::optional<ConsentFormError>& error)>;

/// The player's answer as the consent standard spells it. A value that was never stored is empty.
struct TcfSnapshot {
    /// 1 where the regulation applies, 0 where it does not.
    std::optional<int> GdprApplies;
    /// A '0' or a '1' for each purpose, from purpose 1.
    std::optional<std::string> PurposeConsents;

    bool operator==(const TcfSnapshot&) const = default;
};

/// The preferences, which stand in a layer above this one, as the consent platform uses them.
class IConsentValueStore {
public:
    virtual ~IConsentValueStore() = default;

    virtual TcfSnapshot Load() const = 0;
    virtual void Store(const TcfSnapshot& values) = 0;
};

class IConsentForm {
public:
    virtual ~IConsentForm() = default;

    virtual void Show(ConsentCompletion onDismissed) = 0;
};

/// Knows whether the player's region asks for privacy consent, asks for it, and stores the answer.
class IConsentPlatform {
public:
    using FormLoaded = std::function<void(std::shared_ptr<IConsentForm> form, const std::optional<ConsentFormError>&)>;

    virtual ~IConsentPlatform() = default;

    virtual void UpdateConsentInfo(ConsentCompletion onCompleted) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual PrivacyOptionsRequirement PrivacyOptions() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual void LoadConsentForm(FormLoaded onLoaded) = 0;
    /// Lets the player change an earlier answer.
    virtual void ShowPrivacyOptionsForm(ConsentCompletion onDismissed) = 0;
};

}  // namespace qm
