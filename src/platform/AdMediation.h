#pragma once

#include <string>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Event.h"

namespace qm {

QM_ENUM(AdKind, Rewarded, Interstitial, AppOpen, Banner);

struct AdInfo {
    std::string Format;
    std::string NetworkName;
    std::string UnitId;
    std::string Placement;
    std::string CreativeId;
    /// In US dollars; below 0 when it is not known.
    double Revenue = 0;
};

namespace AdErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int AdLoadFailed = -5001;
inline constexpr int NetworkError = -1000;
inline constexpr int NoNetwork = -1009;
inline constexpr int NetworkTimeout = -1001;
inline constexpr int FullscreenAdAlreadyShowing = -23;
inline constexpr int FullscreenAdNotReady = -24;
inline constexpr int FullscreenAdAlreadyLoading = -26;
inline constexpr int FullscreenAdLoadWhileShowing = -27;
}  // namespace AdErrorCode

/// What becomes of the ads of one kind. All are raised on the main thread; a failure carries an `AdErrorCode`.
struct AdEvents {
    Event<const AdInfo&> OnLoaded;
    Event<int> OnLoadFailed;
    Event<const AdInfo&> OnDisplayed;
    Event<int, const AdInfo&> OnDisplayFailed;
    Event<const AdInfo&> OnClicked;
    Event<const AdInfo&> OnRevenuePaid;
    Event<const AdInfo&> OnRewardReceived;
    Event<const AdInfo&> OnHidden;
};

/// The service that finds ads and shows them over the game. It holds one ad of each kind at a time.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    Event<> OnInitialized;

    virtual AdEvents& Events(AdKind kind) = 0;
    virtual void Initialize() = 0;
    virtual void SetHasUserConsent(bool hasConsent) = 0;

    // Full-screen ads.

    virtual void Load(AdKind kind, const std::string& unitId) = 0;
    virtual bool IsReady(AdKind kind) const = 0;
    virtual void Show(AdKind kind) = 0;

    /// At the bottom centre of the screen. It loads and refreshes by itself.
    virtual void CreateBanner(const std::string& unitId, Color background) = 0;
    virtual void SetBannerVisible(bool isVisible) = 0;
    virtual void DestroyBanner() = 0;
    /// For a banner as wide as the screen, in device-independent points.
    virtual float AdaptiveBannerHeight() const = 0;
};

}  // namespace qm
