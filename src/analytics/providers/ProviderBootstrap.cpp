/*
 * Gives the provider registry a shared factory for each adapter, so no adapter is built directly
 * here. The Firebase bootstrap registers two, because events and crash reports have separate
 * adapters behind different interfaces; the others register one each.
 */
#include "analytics/providers/ProviderBootstrap.h"

#include "analytics/hosting/ProviderRegistry.h"
#include "analytics/providers/AdjustAdapter.h"
#include "analytics/providers/FirebaseAnalyticsAdapter.h"
#include "analytics/providers/FirebaseCrashlyticsAdapter.h"
#include "analytics/providers/GameAnalyticsAdapter.h"

namespace qm {

void FirebaseProviderBootstrap::Register() {
    ProviderRegistry::Register(std::make_shared<FirebaseAnalyticsFactory>());
    ProviderRegistry::Register(std::make_shared<FirebaseCrashlyticsFactory>());
}

void AdjustProviderBootstrap::Register() {
    ProviderRegistry::Register(std::make_shared<AdjustProviderFactory>());
}

void GameAnalyticsProviderBootstrap::Register() {
    ProviderRegistry::Register(std::make_shared<GameAnalyticsProviderFactory>());
}

}  // namespace qm
