/*
 * Finds a sprite by the last part of its name, through a map that is filled when a lookup finds it
 * empty.
 */
#include "engine/text/InlineSprites.h"

#include <map>
#include <string>

#include "core/ProcessState.h"

namespace qm {
namespace {

ProcessState<std::map<std::string, SpriteRef, std::less<>>> SpritesByName;

}  // namespace

SpriteRef FindInlineSprite(std::string_view name) {
    if (SpritesByName->empty()) {
        for (const SpriteRef& sprite : Sprite::LoadAll("")) {
            // Without a slash, `rfind` gives `npos` and the + 1 wraps to 0, which keeps the whole
            // name. Of two equal keys the first stays.
            SpritesByName->emplace(sprite->Name.substr(sprite->Name.rfind('/') + 1), sprite);
        }
    }
    const auto found = SpritesByName->find(name);
    return found == SpritesByName->end() ? nullptr : found->second;
}

}  // namespace qm
