#pragma once

#include <memory>
#include <string_view>

namespace qm {

class IClock;
class IEventMappingStrategy;
class IFlushPolicy;
class IMainThreadDispatcher;
class INetwork;
class IPermissionService;
class IProviderHost;
class IQueueManager;
class IQueuePersistence;
class IStorage;
struct GeneratedEventDefinition;

/// Finds an event's definition; null for an id that is not catalogued.
using CatalogLookup = const GeneratedEventDefinition* (*)(std::string_view eventId);

/// What an analytics core is built from.
struct AnalyticsCoreDependencies {
    std::shared_ptr<const IClock> Clock;
    std::shared_ptr<INetwork> Network;
    std::shared_ptr<IStorage> Storage;
    std::shared_ptr<IMainThreadDispatcher> MainThreadDispatcher;
    /// Optional: replaces the policy made from the configuration.
    std::shared_ptr<const IFlushPolicy> FlushPolicy;
    std::shared_ptr<const IEventMappingStrategy> MappingStrategy;
    std::shared_ptr<IPermissionService> PermissionService;

    // Optional replacements. Each makes unnecessary what only its default would need.
    std::shared_ptr<IQueueManager> QueueManager;
    std::shared_ptr<IProviderHost> ProviderHost;
    std::shared_ptr<IQueuePersistence> QueuePersistence;

    /// Optional: without it every provider gets every event, and none carries a token.
    CatalogLookup Catalog = nullptr;

    /// Throws for the first thing that is missing.
    void Validate() const;
};

}  // namespace qm
