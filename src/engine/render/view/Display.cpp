/*
 * Puts each picture together from the enabled cameras and the overlay, for the window or for
 * memory. Present and Capture share one Compositor and differ in the target: a null one is the
 * window, which Present then swaps. Cameras with a target texture are drawn first, then those of
 * the screen by depth, perhaps at reduced size, and the overlay last at full size.
 */
#include "engine/render/view/Display.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/ProcessState.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Quality.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

/// Shows wherever no camera draws.
constexpr Color Backdrop = Colors::Cream;
constexpr float MinRenderScale = 0.1f;

/// Puts one picture of the game together.
class Compositor {
public:
    void Draw(const RenderTexture* screen) {
        std::vector<const Camera*> cameras;
        for (const Handle<Camera>& camera : Camera::All()) {
            if (camera->TargetTexture()) {
                // Drawn while the others are still being gathered, so the screen's cameras can
                // show this picture's textures.
                DrawIntoTexture(*camera);
            } else {
                // Inserting behind equal depths keeps cameras of the same depth in the order in
                // which they were enabled.
                cameras.insert(std::ranges::upper_bound(cameras, camera->Depth(), {}, &Camera::Depth), camera.Get());
            }
        }

        // A camera that sees no layer, as the town's under a full-screen window, paints only its background, which
        // covers every camera before it. Leaving it out spares a pass over the whole screen.
        std::optional<Color> background = Backdrop;
        const auto wipes = [](const Camera* camera) { return camera->CullingMask() == 0 && camera->Clears(); };
        if (const auto last = std::ranges::find_if(cameras.rbegin(), cameras.rend(), wipes); last != cameras.rend()) {
            background = (*last)->BackgroundColor().WithAlpha(1);
            // The base of a reverse iterator is the element after it, so this drops the wiping
            // camera and all below it. If the second of three wipes, only the third is left, over
            // the second's background.
            cameras.erase(cameras.begin(), last.base());
        }
        // Those left that see no layer do not clear either, so they would add nothing.
        std::erase_if(cameras, [](const Camera* camera) { return camera->CullingMask() == 0; });

        const RenderTexture* reduced = cameras.empty() ? nullptr : ReducedScreen();
        for (const Camera* camera : cameras) {
            if (camera->Clears()) background = camera->BackgroundColor().WithAlpha(1);
            // The exchange hands the background on once: the first camera gets it, and a later one
            // gets a colour only if it clears.
            DrawView(camera, reduced ? reduced : screen, std::exchange(background, std::nullopt));
        }
        if (reduced) Enlarge(*reduced, screen);
        // The overlay, which has no camera. The background is still set here only if no camera was
        // drawn, and then this pass has to fill the screen.
        DrawView(nullptr, screen, background);
        Gpu::Instance().FinishPicture();
    }

    void DrawIntoTexture(const Camera& camera) {
        // Unlike on the screen, the background keeps its alpha, so a texture can stay transparent
        // around what is drawn.
        DrawView(&camera, camera.TargetTexture().get(),
                 camera.Clears() ? std::optional(camera.BackgroundColor()) : std::nullopt);
    }

private:
    void DrawView(const Camera* camera, const RenderTexture* target, const std::optional<Color>& background) {
        DrawQueue::Instance().Collect(camera, _list);
        Gpu::Instance().Draw(_list, target, background, camera ? camera->Still() : nullptr);
    }

    /// Where cameras draw at a render scale below 1; none at full scale.
    const RenderTexture* ReducedScreen() {
        const float scale = Clamp(Quality::Current().RenderScale, MinRenderScale, 1);
        // Rounding up leaves at least one pixel each way. At a scale of 0.5, 540 by 960 becomes
        // 270 by 480; a scale just under 1 can round up to the full size, which needs no extra
        // texture.
        const Vec2Int size = glm::ceil(Vec2(Screen::Size()) * scale);
        if (size == Screen::Size()) {
            _reduced.reset();
        } else if (!_reduced || _reduced->Size() != size) {
            // Made anew only when the size changes, so the texture serves from one picture to the
            // next.
            _reduced = std::make_unique<RenderTexture>(size);
        }
        return _reduced.get();
    }

    void Enlarge(const RenderTexture& picture, const RenderTexture* screen) {
        const Rect whole{{0, 0}, {1, 1}};
        // The unit square is the view, the rectangle and the texture area all at once, so the
        // picture fills the screen whatever the two sizes are.
        _list.Reset(whole);
        _list.AddRect({&picture}, whole, whole, {}, Colors::White);
        Gpu::Instance().Draw(_list, screen, Backdrop);
    }

    DrawList _list;
    std::unique_ptr<RenderTexture> _reduced;
};

ProcessState<Compositor> compositor;

bool HasWindow() {
    // The GPU can exist without a shown window, so both are asked, and Instance is called only
    // once it exists.
    return Gpu::Exists() && Gpu::Instance().Window().IsShown();
}

}  // namespace

bool Display::IsAvailable() {
    // With no display named, the video system would try each kind in turn, and some complain aloud as they fail.
    const auto isSet = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    // An empty variable counts as unset.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) return false;
    return GlWindow::CanBeShown();
}

void Display::OpenWindow(const std::string& title, Vec2Int size) {
    Gpu::Open({title, size, true});
    // Done at once, so that layout need not wait for the first events to learn the real pixel
    // size.
    SyncScreenSize();
}

void Display::SyncScreenSize() {
    if (HasWindow()) Screen::SetSize(Gpu::Instance().Window().PixelSize());
}

std::string Display::GraphicsDeviceName() {
    return Gpu::Exists() && Gpu::Instance().Window().IsShown() ? Gpu::Instance().DeviceName() : "unknown";
}

void Display::Present() {
    if (!HasWindow()) return;
    compositor->Draw(nullptr);
    Gpu::Instance().Window().Swap(Quality::Current().WaitsForVerticalSync);
}

Bitmap Display::Capture() {
    const RenderTexture screen(Screen::Size());
    compositor->Draw(&screen);
    return screen.ReadPixels();
}

void Display::DrawIntoTexture(const Camera& camera) {
    // Without this check the null target would stand for the window.
    if (camera.TargetTexture()) compositor->DrawIntoTexture(camera);
}

}  // namespace qm
