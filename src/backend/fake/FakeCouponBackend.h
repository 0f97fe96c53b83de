#pragma once

#include <map>

#include "backend/fake/FakeBackend.h"
#include "backend/services/ICouponBackend.h"
#include "backend/services/IMailBackend.h"
#include "platform/localcloud/server/ServerRules.h"

namespace qm {

/// Coupon campaigns in memory, under the server's rules. It keeps no mailbox: reward mails go to a handler.
class FakeCouponBackend final : public ICouponBackend, public FakeBackend {
public:
    /// None stands for 100 gems.
    using Rewards = std::optional<std::vector<MailAttachmentDto>>;

    std::function<void(const std::string& uid, const MailDto&)> MailIssuedHandler;
    int IssuedMailCount = 0;

    /// A campaign that exists already keeps its terms. Throws for a malformed or repeated code.
    void SeedCoupon(std::string_view code, const std::string& campaignId, std::string_view kind, DateTime startAtUtc,
                    std::optional<DateTime> endAtUtc, int perUserLimit, const Rewards& rewards = {});
    void SeedSharedCoupon(std::string_view code, const std::string& campaignId, DateTime startAtUtc,
                          std::optional<DateTime> endAtUtc, const Rewards& rewards = {});
    void SeedUniqueCoupon(std::string_view code, const std::string& campaignId, DateTime startAtUtc,
                          std::optional<DateTime> endAtUtc, int perUserLimit, const Rewards& rewards = {});
    void SetPerUserLimit(const std::string& campaignId, int perUserLimit);
    void DisableCampaign(const std::string& campaignId);

    Task<bool> InitializeAsync() override { return TaskFromResult(!ForceFailure); }
    Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode) override;

private:
    std::string IssueMail(const std::string& uid, const Json& mail);

    OrderedMap<std::string, ServerRules::CouponCampaign> _campaignById;
    OrderedMap<std::string, ServerRules::CouponCode> _codeByNormalizedCode;
    std::map<std::pair<std::string, std::string>, ServerRules::CouponUses> _usesByUidAndCampaign;
    int _issuedMailSequence = 0;
};

}  // namespace qm
