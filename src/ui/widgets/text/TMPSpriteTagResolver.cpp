/*
 * Builds the markup for a sprite once per name and answers later requests from a cache. Every
 * lookup ends in GetTagOrEmpty, and TryGetTag turns its empty answer into nullopt.
 */
#include "ui/widgets/text/TMPSpriteTagResolver.h"

#include <unordered_map>

#include "core/ProcessState.h"
#include "engine/text/InlineSprites.h"

namespace qm {
namespace {

/// A name without a sprite has an empty tag.
ProcessState<std::unordered_map<std::string, std::string>> tagsByName;

}  // namespace

std::optional<std::string> TMPSpriteTagResolver::TryGetTag(std::string_view spriteAssetName) {
    std::string tag = GetTagOrEmpty(spriteAssetName);
    return tag.empty() ? std::nullopt : std::optional(std::move(tag));
}

std::string TMPSpriteTagResolver::GetTagOrEmpty(std::string_view spriteAssetName) {
    if (spriteAssetName.empty()) return "";
    const auto [entry, isNew] = tagsByName->try_emplace(std::string(spriteAssetName));
    auto& [name, tag] = *entry;
    // A missing sprite leaves its empty tag in the cache, so it is not searched for again until
    // ClearCache is called.
    if (isNew && FindInlineSprite(name)) tag = "<sprite=\"" + name + "\" index=0>";
    return tag;
}

std::string TMPSpriteTagResolver::GetTagFromResourcePathOrEmpty(std::string_view resourcePath) {
    const size_t slash = resourcePath.rfind('/');
    // "Icons/coin" is looked up as "coin", but a path with no slash, or with one at its end, is
    // used whole.
    const bool isWhole = slash == resourcePath.npos || resourcePath.ends_with('/');
    return GetTagOrEmpty(isWhole ? resourcePath : resourcePath.substr(slash + 1));
}

void TMPSpriteTagResolver::ClearCache() {
    tagsByName->clear();
}

}  // namespace qm
