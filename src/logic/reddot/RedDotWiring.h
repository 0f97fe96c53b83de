#pragma once

namespace qm {

class PlayerSaveData;

namespace RedDotWiring {

/// Builds every service's nodes and has each recount when its rules change. The subscriptions end with the rule objects
/// and the save, so each boot calls this anew.
void Start(PlayerSaveData& save);
/// At local midnight: the events get new daily missions, and so new badges.
void HandleDailyReset();

}  // namespace RedDotWiring

}  // namespace qm
