/*
 * Reads a material's settings from a resource path, through the resource cache, into the fields
 * that `Bind` names.
 */
#include "engine/render/material/Material.h"

#include "engine/Resources.h"
#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"

namespace qm {

MaterialRef Material::Load(std::string_view path) {
    return Resources::Cached<const Material>(path, [path] {
        const auto material = std::make_shared<Material>(std::string(path));
        // When the settings cannot be read the result is null, not a material with default values.
        return detail::ReadSettings(path, [&](Fields& fields) { material->Bind(fields); }) ? material : nullptr;
    });
}

void Material::Bind(Fields& fields) {
    fields.Value("_blend", Blend);
    fields.Value("_sprite", Sprite);
    fields.Value("_grayscale", Properties.Grayscale);
}

}  // namespace qm
