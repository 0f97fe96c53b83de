#pragma once

#include <functional>
#include <map>
#include <optional>

#include "core/Handle.h"
#include "core/async/Task.h"
#include "platform/AdMediation.h"

namespace qm {

/// How a full-screen ad ends: as the player decides on a card, or at once in one of three ways.
QM_ENUM(AdOutcome, Card, Complete, Close, Fail);

/// There is no ad network here. A full-screen ad is a card that the game draws, the banner a strip, and neither earns
/// anything. Like a real service it answers on a later frame.
class DesktopAdMediation final : public IAdMediation, public Shared {
public:
    static constexpr float BannerHeightPoints = 50;

    static DesktopAdMediation& Current();

    DesktopAdMediation();

    AdEvents& Events(AdKind kind) override { return _slots[kind].Events; }
    void Initialize() override;
    void SetHasUserConsent(bool hasConsent) override { _hasUserConsent = hasConsent; }
    void Load(AdKind kind, const std::string& unitId) override;
    bool IsReady(AdKind kind) const override;
    void Show(AdKind kind) override;
    void CreateBanner(const std::string& unitId, Color background) override;
    void SetBannerVisible(bool isVisible) override;
    void DestroyBanner() override { SetBannerVisible(false); }
    float AdaptiveBannerHeight() const override { return BannerHeightPoints; }

    bool HasUserConsent() const { return _hasUserConsent; }
    bool IsBannerVisible() const { return _isBannerVisible; }

    /// Shows the card, and gives whether the player stayed to its end.
    std::function<Task<bool>(AdKind)> Presenter;
    Event<bool> OnBannerVisibilityChanged;
    /// Off screen it begins as `Complete`.
    AdOutcome Outcome = AdOutcome::Card;
    /// While it is set, every load fails with this code.
    std::optional<int> LoadError;

private:
    struct Slot {
        AdEvents Events;
        std::optional<AdInfo> LoadedAd;
    };

    Task<> InitializeAsync();
    Task<> LoadAsync(AdKind kind, std::string unitId);
    Task<> ShowAsync(AdKind kind, std::optional<AdInfo> ad);
    std::optional<int> ShowError(bool isLoaded) const;

    std::map<AdKind, Slot> _slots;
    bool _hasUserConsent = false;
    bool _isShowing = false;
    bool _isBannerVisible = false;
};

}  // namespace qm
