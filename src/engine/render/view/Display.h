#pragma once

#include <filesystem>
#include <string>

#include "core/Math.h"
#include "engine/render/image/Bitmap.h"

namespace qm {

class Camera;

/// Where pictures of the game go: a window, or memory. Until something is drawn, no GL context exists.
class Display {
public:
    /// Whether this machine can show a window.
    static bool IsAvailable();
    /// Opens the resizable window, which then gives `Screen` its size. Throws when it cannot.
    static void OpenWindow(const std::string& title, Vec2Int size);
    /// Gives `Screen` the window's present size; call it after polling events.
    static void SyncScreenSize();
    /// The name of the chip that draws into the window; "unknown" without a window.
    static std::string GraphicsDeviceName();

    /// Draws every camera and the overlay, and shows the result in the window.
    static void Present();

    /// Draws the same into memory, with or without a window.
    static Bitmap Capture();
    static void SaveScreenshot(const std::filesystem::path& file) { Capture().SavePng(file); }
    /// Draws one camera into its target texture, if it has one.
    static void DrawIntoTexture(const Camera& camera);
};

}  // namespace qm
