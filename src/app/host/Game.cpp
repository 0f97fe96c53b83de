#include "app/host/Game.h"

#include <cstdio>

#include "core/Error.h"
#include "engine/Resources.h"
#include "engine/render/view/Screen.h"

namespace qm {

Game::Game(const GameOptions& options) : _lock(options.Launch.DataDir), _engine(options.Launch) {
    if (!Resources::AreInstalled()) throw IoError("the game's assets are missing; ./run.sh builds them");
    Screen::SetSize(options.ScreenSize);
}

int RunProgram(const char* name, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

}  // namespace qm
