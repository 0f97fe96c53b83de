#pragma once

#include <string>

#include "analytics/providers/EventServiceAdapter.h"

namespace qm {

/// Takes events to the attribution service under their tokens, and ad impressions as ad revenue.
class AdjustAdapter final : public EventServiceAdapter {
public:
    static constexpr std::string_view DefaultSetupObjectPath = "Adjust";
    /// The option that names another set-up object.
    static constexpr std::string_view SetupObjectPathKey = "adjust_prefab_path";

    struct EventName {
        static constexpr std::string_view AdImpression = "ad_impression", PaymentSuccess = "payment_success";
    };

    /// The parameters that fill a record's own fields; every other one goes along as a callback parameter.
    struct EventParameter {
        static constexpr std::string_view Revenue = "revenue", Currency = "currency", AdPlatform = "ad_platform",
                                          AdRevenue = "value", AdSource = "ad_source", AdUnit = "ad_unit_name",
                                          AdPlacement = "ad_placement", AdImpressionsCount = "ad_impressions_count",
                                          TransactionId = "transaction_id", CallbackId = "callback_id",
                                          ProductId = "product_id", PurchaseToken = "purchase_token",
                                          PayAmount = "pay_amount";
    };

    static const ProviderDescriptor& Descriptor();

    std::string_view Name() const override { return ProviderNames::Attribution; }
    /// Starts the service through its set-up object, or without one from the configuration's "app_token".
    Task<> InitializeAsync(ProviderConfig config, CancellationToken cancellation) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetConsent(ConsentState state) override;

private:
    SendResult Send(const AnalyticsEvent& event) override;

    std::string _userId;
};

using AdjustProviderFactory = AdapterFactory<IAnalyticsProvider, AdjustAdapter>;

}  // namespace qm
