#pragma once

// Each puts its adapters' factories in `ProviderRegistry`, which has them do so before its first use.
namespace qm {

struct FirebaseProviderBootstrap {
    static void Register();
};

struct AdjustProviderBootstrap {
    static void Register();
};

struct GameAnalyticsProviderBootstrap {
    static void Register();
};

}  // namespace qm
