#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "engine/render/draw/Drawable.h"
#include "engine/render/image/Texture.h"
#include "engine/scene/Component.h"

namespace qm {

/// An upright orthographic view of the world, centred on its object, drawn to the screen or into a texture.
class StillPicture;

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    /// The first enabled camera that is marked as main, or none.
    static Handle<Camera> Main();
    /// The enabled cameras, in the order in which they were enabled.
    static std::vector<Handle<Camera>> All();

    /// Half the height of the view, in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// One bit for each object layer that it sees.
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    bool Sees(int layer) const { return (_cullingMask >> layer & 1u) != 0; }
    /// Cameras draw from the lowest depth to the highest.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Whether it fills its target with the background colour first, or draws over what is there.
    bool Clears() const { return _clears; }
    void SetClears(bool clears) { _clears = clears; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// None is the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    /// What is painted up to this limit seldom changes, as a town's ground does not while its camera rests, so the
    /// camera keeps its picture and draws it again only when it changes. None draws everything every time.
    const std::optional<SortLimit>& StillThrough() const { return _stillThrough; }
    void SetStillThrough(std::optional<SortLimit> limit) { _stillThrough = limit; }
    /// How near its target, in pixels, an easing view comes to rest.
    static constexpr float RestWithinPixels = 1.f / 64;
    /// Where the still layers' picture is kept; none when the camera keeps none.
    StillPicture* Still() const;

    Vec2Int PixelSize() const;
    /// How much of the world one pixel of its target shows, upwards.
    float WorldUnitsPerPixel() const { return 2 * _orthographicSize / static_cast<float>(PixelSize().y); }
    float Aspect() const;
    /// The part of the world that it shows.
    Rect WorldRect() const;

    /// "Screen" points are pixels of the target; viewport points run from (0, 0) at its bottom left to (1, 1).
    Vec2 ScreenToWorldPoint(Vec2 point) const;
    Vec2 WorldToScreenPoint(Vec2 point) const;
    Vec2 ViewportToWorldPoint(Vec2 point) const;
    Vec2 WorldToViewportPoint(Vec2 point) const;

    /// Draws into the target texture now, also while disabled.
    void Render();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    float _orthographicSize = 5;
    uint32_t _cullingMask = UINT32_MAX;
    float _depth = 0;
    bool _isMain = false;
    bool _clears = true;
    Color _backgroundColor{0, 0, 0, 0};
    std::shared_ptr<RenderTexture> _target;
    std::optional<SortLimit> _stillThrough;
    mutable std::unique_ptr<StillPicture> _still;
};

/// In a template, a layer, perhaps followed by the last order within it that is still: "Ground", "Default 9".
void ParseField(std::string_view text, SortLimit& limit);

}  // namespace qm
