#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/material/Palette.h"

namespace qm {

QM_ENUM(BlendMode, Alpha, Additive);

/// What one renderer or graphic may change about how it is drawn, without a material of its own.
struct MaterialProperties {
    /// Recolours paintable art; none shows its unpainted colours.
    std::optional<qm::Palette> Palette;
    /// 0 is full colour, 1 fully grey.
    float Grayscale = 0;
    /// A line is not drawn where its u is below the first or above the second. Negative is off.
    float HeadClipUV = -1;
    float TailClipUV = -1;
    /// Lights textured art up in this colour and rings its outline with it, as much as the alpha says; it shows on
    /// art of any colour, where a colour multiplied in would darken it. An alpha of 0 is off.
    Color Highlight{1, 1, 1, 0};
};

class Fields;
struct Material;
using MaterialRef = std::shared_ptr<const Material>;

/// A way of drawing that many renderers share. As a resource it is an XML file:
/// `<Material blend="Additive" sprite="Effects/Spark"/>`.
struct Material {
    std::string Name;
    BlendMode Blend = BlendMode::Alpha;
    /// The picture of renderers that have none of their own: particles, lines and meshes.
    SpriteRef Sprite;
    /// A renderer's own palette wins over this one, and the stronger grey is used.
    MaterialProperties Properties;

    /// The material at a resource path, or none. "Additive" is always there.
    static MaterialRef Load(std::string_view path);
    void Bind(Fields& fields);
};

}  // namespace qm
