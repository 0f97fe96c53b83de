#pragma once

namespace qm {

class CatPlayActionLogic;
class CatSpawnLogic;

/// The way to the rules of the town's cats. As with GameLogic, each is made on first use and lasts until a restart.
class GameplayLogic {
public:
    /// Makes both objects and starts the one that follows the save.
    static void Initialize();
    static void Dispose();

    static CatSpawnLogic& CatSpawn();
    static CatPlayActionLogic& CatPlayAction();
};

}  // namespace qm
