#pragma once

#include <string>

#include "core/Math.h"

struct SDL_Window;

namespace qm {

/// An SDL window and the OpenGL ES 3 context that belongs to it.
class GlWindow {
public:
    struct Request {
        std::string Title;
        Vec2Int Size{1, 1};
        /// One that is not shown only carries the context, and needs no display.
        bool IsShown = false;
    };

    static bool CanBeShown();

    /// Throws when there is no such window or context to be had.
    explicit GlWindow(const Request& request);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool IsShown() const { return _isShown; }
    Vec2Int PixelSize() const;
    void Swap(bool waitsForVerticalSync);

private:
    bool _isShown;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace qm
