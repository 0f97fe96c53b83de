#pragma once

#include <algorithm>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// Lifetime counters that analytics reports.
class AnalyticsSaveDomain final : public SaveDomainBase {
public:
    AnalyticsSaveDomain() : SaveDomainBase(SaveDomain::Analytics) {}

    /// Rewarded ads watched to the end.
    int AdWatchCount() const { return _adWatchCount; }
    void SetAdWatchCount(int value) { SetValue(_adWatchCount, value); }

    void InitializeRuntimeState() override { _adWatchCount = std::max(_adWatchCount, 0); }
    void Describe(JsonFields& fields) override;

private:
    int _adWatchCount = 0;
};

}  // namespace qm
