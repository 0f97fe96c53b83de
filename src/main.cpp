#include "app/host/Game.h"
#include "engine/WindowLoop.h"
#include "engine/render/view/Display.h"
#include "platform/Device.h"

int main(int argc, char** argv) {
    using namespace qm;
    return RunProgram("quiltmoor", [&] {
        auto options = GameOptions::Parse(argc, argv, "Quiltmoor: an arrow puzzle whose coins build a town of cats.");
        if (!options) return;
        options->Launch.IsHeadless = false;

        Game game(*options);
        Display::OpenWindow(std::string(BuildInfo::ProductName), options->ScreenSize);
        game.Boot();
        RunInWindow(game.TheEngine());
    });
}
