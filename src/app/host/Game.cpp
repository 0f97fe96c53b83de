#include "app/host/Game.h"

#include <fmt/ranges.h>
#include <malloc.h>

#include <cstdio>

#include "app/boot/BootFailureScreen.h"
#include "core/Error.h"
#include "engine/Resources.h"
#include "engine/render/view/Screen.h"
#include "engine/text/Localization.h"

namespace qm {
namespace {

/// Refuses, before the data folder is claimed, what cannot start.
const GameOptions& Checked(const GameOptions& options) {
    if (!Resources::AreInstalled()) throw IoError("the game's assets are missing; ./run.sh builds them");
    const std::string& language = options.Launch.Language;
    if (!language.empty() && !Localization::LanguageFor(language)) {
        std::vector<std::string> codes;
        for (const std::string& known : Localization::Languages()) codes.emplace_back(Localization::CodeOf(known));
        throw ArgumentError(fmt::format("--language wants one of {}, not '{}'", fmt::join(codes, ", "), language));
    }
    return options;
}

}  // namespace

Game::Game(const GameOptions& options) : _lock(Checked(options).Launch.DataDir), _engine(options.Launch) {
    Screen::SetSize(options.ScreenSize);
}

void Game::CheckStarted() const {
    if (const auto reason = BootFailureScreen::ShownReason()) throw IoError("the game did not start: " + *reason);
}

int RunProgram(const char* name, const std::function<void()>& body) {
    // Atlas pages and decoded pictures take megabytes each. With pages of their own they go back to the system when
    // freed, where otherwise the heap would stay as large as it ever was. The driver's heap is the game's this way.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    try {
        body();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

}  // namespace qm
