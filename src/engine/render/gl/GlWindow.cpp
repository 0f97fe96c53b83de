/*
 * Opens an SDL window with an OpenGL ES 3 context, or a hidden one on the offscreen driver when
 * only the context is wanted. The constructor's order matters: the driver hint precedes the video
 * start, and the context attributes precede the window. A step that fails there throws with SDL's
 * message.
 */
#include "engine/render/gl/GlWindow.h"

#include <SDL.h>
#include <fmt/format.h>
#include <string_view>

#include "core/Error.h"

namespace qm {
namespace {

constexpr Vec2Int MinimumSize{180, 320};
/// What a window leaves of the desktop's height for its title bar.
constexpr float DesktopShare = 0.94f;

[[noreturn]] void Fail(std::string_view action) {
    throw NotSupportedError(fmt::format("Cannot {}: {}", action, SDL_GetError()));
}

// Video that already runs keeps its driver, so a driver hint set later changes nothing.
bool StartVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

/// Shrinks a size, keeping its shape, until the desktop has room for it.
Vec2Int FitOnDesktop(Vec2Int size) {
    SDL_Rect desktop;
    // Only height decides: 900x1880 on a desktop 1000 high is scaled by 940 / 1880 to 450x940. If
    // the bounds are unknown, the size stays.
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0 || size.y <= desktop.h) return size;
    return Vec2(size) * (desktop.h * DesktopShare / size.y);
}

}  // namespace

// Starts video to learn the driver, and leaves it running.
bool GlWindow::CanBeShown() {
    if (!StartVideo()) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

GlWindow::GlWindow(const Request& request) : _isShown(request.IsShown) {
    if (!_isShown) {
        // Override priority beats a driver chosen through the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Nobody polls events off screen, so an interrupt that SDL turned into one would be lost.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    if (!StartVideo()) Fail("start the video system");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const Vec2Int size = FitOnDesktop(request.Size);
    const Uint32 flags = _isShown ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(request.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               flags | SDL_WINDOW_OPENGL);
    if (!_window) Fail("open a window");
    if (_isShown) SDL_SetWindowMinimumSize(_window, MinimumSize.x, MinimumSize.y);

    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // The destructor does not run when the constructor throws.
        SDL_DestroyWindow(_window);
        Fail("start OpenGL ES 3");
    }
}

GlWindow::~GlWindow() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

// On a high-density display this can exceed the window's size.
Vec2Int GlWindow::PixelSize() const {
    Vec2Int size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

void GlWindow::Swap(bool waitsForVerticalSync) {
    // The flag compares as 0 or 1, so the interval is set only when it differs.
    if (SDL_GL_GetSwapInterval() != waitsForVerticalSync) SDL_GL_SetSwapInterval(waitsForVerticalSync);
    SDL_GL_SwapWindow(_window);
}

}  // namespace qm
