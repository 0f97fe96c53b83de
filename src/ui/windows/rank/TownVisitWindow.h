#pragma once

#include <optional>
#include <string_view>

#include "backend/PublicRecords.h"
#include "framework/core/BackActionManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class ProfileCell;

/// Lies over another player's town while the player visits it: the host's picture and score, and the way back home,
/// which the device's back key takes too.
class TownVisitWindow final : public UIWindow, public IBackActionHandler {
public:
    static constexpr std::string_view BackButtonName = "BtnImage - Back";

    /// Swaps the host's town for the player's own, rebuilt from the save, under the main window.
    static Task<> ReturnToLocalTownAsync();

    void SetVisitTarget(const std::optional<VisitDataDto>& visitData);
    void SetVisitProfile(const LeaderboardEntryDto& entry);
    const std::optional<VisitDataDto>& PendingVisitData() const { return _pendingVisitData; }

    int Priority() const override { return 0; }
    bool TryHandleBackAction(BackActionSource source) override;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    void ApplyProfile();

    Handle<Button> _backButton;
    Handle<ProfileCell> _profileCell;
    Handle<Label> _townScoreText;
    Handle<Label> _backButtonText;

    std::optional<LeaderboardEntryDto> _pendingEntry;
    std::optional<VisitDataDto> _pendingVisitData;
    BackActionRegistration _backRegistration;
};

}  // namespace qm
