#pragma once

#include <memory>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class UICatSpine;
struct CatSaveRecord;

/// A second chance at the cat that the last level offered: for an ad or, when there is none, for gems. Leaving keeps
/// the offer.
class PendingCatAdoptWindow final : public UIWindow {
public:
    static constexpr int GemPrice = 6;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override { _isAdoptAdOfferShown = false; }
    void Update() override;

    /// Closes the window when the offer has gone.
    bool TryResolveCandidate();
    void ShowCandidate();
    void RefreshAdoptButtons();
    void SetProcessing(bool isProcessing);
    void OnAdoptGuaranteedButtonClicked();
    void OnAdoptGuaranteedGemButtonClicked();
    /// False when the cat could not be granted.
    bool CompleteAdoption();

    Handle<Label> _titleText;
    Handle<Label> _newCatText;
    Handle<UICatSpine> _cat;
    Handle<Button> _adoptGuaranteedButton;
    Handle<Button> _adoptGuaranteedGemButton;
    Handle<Label> _adoptGuaranteedGemCostText;
    Handle<Button> _leaveButton;

    /// None for an adoption.
    std::shared_ptr<CatSaveRecord> _rescueCat;
    bool _isProcessing = false;
    bool _isAdoptAdOfferShown = false;
    float _adAvailabilityRefreshElapsed = 0;
};

}  // namespace qm
