#pragma once

#include <functional>

#include "app/host/GameOptions.h"
#include "engine/Engine.h"
#include "platform/FolderLock.h"

namespace qm {

/// The whole game, assembled: what the window, the play driver and the tests each run. Until `Boot`, ports can be
/// replaced and the stored save edited. Destroying it is an orderly quit.
class Game {
public:
    /// Throws a message for the player, having touched no save, when the game cannot start.
    explicit Game(const GameOptions& options);

    void Boot() { _engine.Start("Boot"); }
    Engine& TheEngine() { return _engine; }
    /// Throws what went wrong when the start-up stopped on its failure screen: however the player left it from there,
    /// the game did not run.
    void CheckStarted() const;

private:
    FolderLock _lock;
    Engine _engine;
};

/// Runs a program's body. An error becomes one line on standard error and the exit code 1.
int RunProgram(const char* name, const std::function<void()>& body);

}  // namespace qm
