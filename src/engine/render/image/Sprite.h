#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/image/Texture.h"

namespace qm {

struct Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

/// The margins of a nine-slice picture that do not stretch.
struct SpriteBorder {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    bool operator==(const SpriteBorder&) const = default;
};

/// A region of a texture with a size and a pivot. Sizes are in the units it was drawn in, whatever it was baked at.
struct Sprite {
    static constexpr float DefaultPixelsPerUnit = 100;

    /// The resource path.
    std::string Name;
    TextureRef Texture;
    Rect Uv{{0, 0}, {1, 1}};
    Vec2 Size{0, 0};
    /// As fractions of the size, from the bottom left.
    Vec2 Pivot{0.5f, 0.5f};
    SpriteBorder Border;
    float PixelsPerUnit = DefaultPixelsPerUnit;
    /// Nothing shows between its borders, nor near enough to them that filtering would bring it out.
    bool HasClearMiddle = false;
    /// The one colour that its middle shows, opaque, as far as filtering and every level of detail reach.
    std::optional<Color32> SolidMiddle;
    /// Every texel is opaque, as far as filtering and the levels of detail that a page keeps reach.
    bool IsOpaque = false;

    /// The baked sprite at a resource path, or none. Cheap: no pixels are read until it is drawn.
    static SpriteRef Load(std::string_view path);
    /// Every baked sprite under a folder or sheet ("UI/Icons"), ordered by path.
    static std::vector<SpriteRef> LoadAll(std::string_view folder);
    static SpriteRef FromTexture(TextureRef texture, Vec2 pivot = {0.5f, 0.5f});

    /// Where it lies round its pivot, in world units.
    Rect Bounds() const;
    /// A copy of its baked pixels, with straight alpha.
    Bitmap ReadPixels() const;
};

}  // namespace qm
