#include "app/host/Game.h"
#include "core/Error.h"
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
        // Without a window nobody could play, and the save would change unseen.
        if (!Display::IsAvailable()) {
            throw NotSupportedError("there is no display to open the window on; ./run.sh plays the opening off screen");
        }
        Display::OpenWindow(std::string(BuildInfo::ProductName), options->ScreenSize);
        game.Boot();
        RunInWindow(game.TheEngine());
        game.CheckStarted();
    });
}
