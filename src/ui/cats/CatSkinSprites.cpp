/*
 * Loads a costume's picture by its path as given and, if that fails, by the resource path made
 * from it. The second try is skipped when the conversion gives nothing or the same path.
 */
#include "ui/cats/CatSkinSprites.h"

#include <algorithm>
#include <string>

namespace qm {
namespace {

constexpr std::string_view AssetRoot = "assets/";

/// "assets/<feature>/Cats/Costumes/1001.svg" as the resource "Cats/Costumes/1001".
std::string ToResourcePath(std::string_view path) {
    std::string normalized(path);
    std::ranges::replace(normalized, '\\', '/');
    if (normalized.starts_with(AssetRoot)) {
        const size_t featureEnd = normalized.find('/', AssetRoot.size());
        // With no folder after the root, as in "assets/1001.svg", nothing is left and the caller
        // gives up.
        normalized.erase(0, featureEnd == std::string::npos ? normalized.size() : featureEnd + 1);
    }
    const size_t dot = normalized.rfind('.');
    // Only a dot in the last segment starts an extension: "a.b/c" stays whole.
    if (dot != std::string::npos && normalized.find('/', dot) == std::string::npos) normalized.erase(dot);
    return normalized;
}

}  // namespace

SpriteRef LoadCatSkinSprite(std::string_view path) {
    if (path.empty()) return nullptr;
    if (SpriteRef sprite = Sprite::Load(path)) return sprite;
    const std::string resourcePath = ToResourcePath(path);
    return resourcePath.empty() || resourcePath == path ? nullptr : Sprite::Load(resourcePath);
}

}  // namespace qm
