#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Gives the markup that shows a sprite inside a text; there is none for a sprite that does not exist.
class TMPSpriteTagResolver {
public:
    static std::optional<std::string> TryGetTag(std::string_view spriteAssetName);
    static std::string GetTagOrEmpty(std::string_view spriteAssetName);
    /// By the last part of the path.
    static std::string GetTagFromResourcePathOrEmpty(std::string_view resourcePath);
    static void ClearCache();
};

}  // namespace qm
