#pragma once

#include "core/Enum.h"
#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Label;

QM_ENUM(AdReadyType, Rewarded, Interstitial, RewardFlow);

/// Shows on a button whether an ad is there to watch, or a ticket to skip it. Its window handles the press.
class AdReadyButton final : public Component {
public:
    enum class DisplayState { Ready, NotReady };

    bool SupportsAdSkipTicket() const { return _canUseAdCoupon && _adType != AdReadyType::Interstitial; }
    int GetAvailableAdSkipTicketCount() const;
    DisplayState EvaluateDisplayState(bool hasCoupon) const;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    DisplayState Refresh();

    AdReadyType _adType = AdReadyType::RewardFlow;
    bool _canUseAdCoupon = true;
    Handle<SceneObject> _adReadyContent;
    Handle<SceneObject> _notReadyContainer;
    Handle<SceneObject> _normalAdMarkObject;
    Handle<SceneObject> _adCouponContent;
    Handle<Label> _adCouponCountText;

    Subscription _adWatch;
    Subscription _saveWatch;
};

}  // namespace qm
