// A cat's colours are written in its rig and again in its portrait, and an object's in its art, its icon and two
// tables. Each copy must say what the others say, or the shop, the codex and the town show different things.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <map>
#include <optional>
#include <regex>
#include <set>

#include "content/TableReferences.h"
#include "core/Color.h"
#include "core/text/Strings.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/TileObjectColorData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonData.h"

namespace qm {
namespace {

using Colours = ContentTest;

constexpr int OriginalPalette = 1;

/// `#F6B26B`, `$coral` or `coral`; "none" for none.
std::string Spelt(std::string_view value) {
    // The sign has to go before parsing. Text that is no colour, such as `Frown`, comes back
    // unchanged, so a whole look can be passed through here.
    if (value.starts_with('$')) value.remove_prefix(1);
    const auto colour = Color::Parse(value);
    return colour ? "#" + colour->ToHex() : std::string(value);
}

/// The settings of a `set="key: value; ..."`.
std::map<std::string, std::string> Settings(std::string_view text) {
    std::map<std::string, std::string> settings;
    for (const std::string& setting : Split(text, ';', {.Trim = true, .SkipEmpty = true})) {
        // Splits at the first colon, so a value may hold further colons. A piece without one is
        // skipped, and a key given twice keeps its last value.
        const size_t colon = setting.find(':');
        if (colon == std::string::npos) continue;
        settings[std::string(Trim(setting.substr(0, colon)))] = std::string(Trim(setting.substr(colon + 1)));
    }
    return settings;
}

// ---- Cats -----------------------------------------------------------------------------------------------------------

/// What a portrait says of a kind, in the terms of its `set`: each colour, and which drawing of the head, ears and
/// eyes.
using Look = std::map<std::string, std::string>;

/// The portrait's word for each picture of the rig that it draws too.
const std::map<std::string_view, std::string_view> PortraitColourOf = {
    {"Head", "coat"},       {"Ruff", "coat"},     {"HalfFace", "half"},       {"LeftCap", "left"},
    {"RightCap", "right"},  {"Mask", "mask"},     {"Band", "band"},           {"EyePatch", "patch"},
    {"Muzzle", "muzzle"},   {"Blaze", "blaze"},   {"BrowStripes", "stripes"}, {"CheekStripes", "stripes"},
    {"HeadSpots", "spots"}, {"BrowStar", "star"}, {"BrowHeart", "heart"},     {"HeadSeams", "seams"},
    {"LeftIris", "iris"},   {"RightIris", "odd"}, {"Lashes", "pen"},          {"Brows", "pen"},
    {"Smile", "pen"},
};

std::string PictureName(const SkeletonData& data, const AttachmentPicture& picture) {
    // A path without a slash is returned whole, because npos + 1 wraps round to 0.
    const std::string& path = data.SpritePaths[picture.Sprite];
    return path.substr(path.rfind('/') + 1);
}

/// The look that the rig gives a kind, as its portrait would have to write it.
Look RigLook(const SkeletonData& data, const Skin& skin) {
    Look look;
    // Gathers the name of each picture met, dyed or not. The tufts and the eyes are told from
    // these names once the slots have been read.
    std::set<std::string> pictures;
    const auto read = [&](std::string_view slotName, std::string_view ear) {
        const auto slot = data.FindSlot(slotName);
        // A slot that the skeleton lacks and a slot that the skin leaves empty both end up as
        // end(), and then add nothing to the look.
        const auto at = slot ? skin.Attachments.find({*slot, SkeletonData::MainAttachment}) : skin.Attachments.end();
        if (at == skin.Attachments.end()) return;
        for (const AttachmentPicture& picture : *at->second) {
            const std::string name = PictureName(data, picture);
            pictures.insert(name);
            std::optional<Color> dye;
            // The order of Dyes is a ranking: the first one that the skin sets wins. With
            // candidates 4 and 2 and a skin that sets only 2, the colour is that of 2.
            for (const int candidate : picture.Dyes) {
                if (const auto found = skin.Dyes.find(candidate); found != skin.Dyes.end()) {
                    dye = found->second;
                    break;
                }
            }
            const std::string colour = dye ? "#" + dye->ToHex() : "none";
            // Ears are handled apart because the same picture name serves both sides, and only the
            // slot tells left from right. The kind of ear is taken from the left one.
            if (!ear.empty() && (name == "Ear" || name == "Fold")) {
                look[std::string(ear)] = colour;
                if (ear == "leftEar") look["ear"] = name;
            } else if (const auto word = PortraitColourOf.find(name); word != PortraitColourOf.end()) {
                // Pictures may share a word, and then the last one read sets it. `Brows` and
                // `Smile` both write `pen`, so the order of the read calls below is part of the
                // result.
                look[std::string(word->second)] = colour;
                if (word->second == "coat") look["shape"] = name;
            }
        }
    };
    read("head", "");
    read("ear_left", "leftEar");
    read("ear_right", "rightEar");
    read("eye", "");
    read("mouth", "");
    look["tufts"] = pictures.contains("EarTuft") ? "inline" : "none";
    // The order of these tests decides: a face with both `Brows` and `LeftIris` is a Frown, not
    // Bright. Dots is what remains when none of the pictures is present.
    look["eyes"] = pictures.contains("Brows")        ? "Frown"
                   : pictures.contains("LeftIris")   ? "Bright"
                   : pictures.contains("Lashes")     ? "Lashes"
                   : pictures.contains("DrowsyEyes") ? "Drowsy"
                                                     : "Dots";
    return look;
}

/// Each kind's portrait, by its index: its own settings over those of the sheet.
std::map<std::string, Look> PortraitLooks() {
    // A missing sheet reads as empty text and gives no portraits, which the caller rejects before
    // it compares anything.
    const std::string sheet = Resources::Read("Cats/Portraits", ".svg").value_or("");
    std::smatch root;
    // The `\s` keeps the match from starting inside a longer attribute name that ends in "set",
    // and `[^>]*` keeps it within the root tag. The backslash before the last quote stops `)"`
    // from closing the raw string.
    const std::regex rootSettings(R"(<svg[^>]*\sset="([^"]*)\")");
    const Look defaults = std::regex_search(sheet, root, rootSettings) ? Settings(root[1].str()) : Look{};
    std::map<std::string, Look> looks;
    // Matches only `id`, `href` and `set` in this order with single spaces. A portrait written
    // otherwise is not found, and its cat is then reported as having none.
    const std::regex portrait(R"re(<use id="([^"]+)" href="#Portrait" set="([^"]*)")re");
    for (std::sregex_iterator at(sheet.begin(), sheet.end(), portrait), end; at != end; ++at) {
        Look look = defaults;
        for (auto& [key, value] : Settings((*at)[2].str())) look[key] = value;
        // Respelling comes after the merge, so that the sheet's defaults and the portrait's own
        // values both take the form that RigLook writes.
        for (auto& [key, value] : look) value = Spelt(value);
        looks[(*at)[1].str()] = look;
    }
    return looks;
}

TEST_F(Colours, EachCatsPortraitWearsTheDyesOfItsRig) {
    const auto cat = SkeletonData::Load("Cats/Cat");
    ASSERT_TRUE(cat);
    const std::map<std::string, Look> portraits = PortraitLooks();
    ASSERT_THAT(portraits, testing::Not(testing::IsEmpty()));
    for (const auto& [index, row] : GameDataContainer::CatsByIndex()) {
        const std::string id = std::to_string(index);
        const Skin* skin = cat->FindSkin("cat/" + id);
        const auto portrait = portraits.find(id);
        // Reports and moves on, so one incomplete cat does not hide the others and a null skin is
        // not dereferenced below.
        if (!skin || portrait == portraits.end()) {
            ADD_FAILURE() << "cat " << id << (skin ? " has no portrait in Cats/Portraits" : " has no skin in the rig");
            continue;
        }
        // The comparison runs over the rig's keys. A setting that only the portrait has is not
        // looked at.
        for (const auto& [key, rig] : RigLook(*cat, *skin)) {
            const auto drawn = portrait->second.find(key);
            // "nothing" differs from "none" on purpose: a setting that the portrait leaves out
            // fails even where the rig has no dye.
            const std::string shown = drawn == portrait->second.end() ? "nothing" : drawn->second;
            EXPECT_EQ(shown, rig) << "cat " << id << "'s portrait has " << key << ": " << shown
                                  << ", where its rig dyes it " << rig;
        }
    }
}

// ---- Objects --------------------------------------------------------------------------------------------------------

using Palette = std::vector<std::string>;

std::string Written(const Palette& palette) {
    // Palettes are compared as one line of text, such as `#F6B26B #FFFFFF`, so that a failure
    // prints both in full.
    return fmt::format("{}", fmt::join(palette, " "));
}

Palette ParsePalette(std::string_view text) {
    Palette palette;
    // The order of the words is kept, since a colour's position is its slot.
    for (const std::string& word : Split(text, ' ', {.Trim = true, .SkipEmpty = true})) palette.push_back(Spelt(word));
    return palette;
}

/// The `palette` on the root of an art file, or none if the art is not paintable.
std::optional<Palette> ArtPalette(const std::string& file) {
    const std::string art = Resources::Read(file, ".svg").value_or("");
    std::smatch found;
    const std::regex root(R"re(<svg[^>]*\spalette="([^"]*)")re");
    // A file that cannot be read ends here too, as its text is empty.
    if (!std::regex_search(art, found, root)) return std::nullopt;
    return ParsePalette(found[1].str());
}

/// The art file of a sprite, `Town/Art/Home/RoundCushion` for "Town/Art/Home/RoundCushion/Body" or "...#Body".
std::optional<std::string> ArtFileOf(std::string sprite) {
    sprite = sprite.substr(0, sprite.find('#'));
    // Each round cuts off the last part of the path, so the loop ends: `A/B` is tried, then `A`,
    // and with no slash left the answer is none.
    for (;;) {
        if (Resources::Find(sprite, ".svg")) return sprite;
        const size_t slash = sprite.rfind('/');
        if (slash == std::string::npos) return std::nullopt;
        sprite.resize(slash);
    }
}

/// Each art file that an object's template and icon draw.
std::set<std::string> ArtFilesOf(const TileObjectData& object, const std::string& icon) {
    std::set<std::string> files;
    const std::regex reference(R"re("(Town/Art/[^"]+)")re");
    // The template is read from its file, while the icon comes as the text of its group. The set
    // merges several parts of one art file into one entry.
    for (const std::string& text : {Resources::Read(object.PrefabPath, ".xml").value_or(""), icon}) {
        for (std::sregex_iterator at(text.begin(), text.end(), reference), end; at != end; ++at) {
            // A reference that leads to no art file is left out here. The caller fails only if no
            // file at all remains.
            if (auto file = ArtFileOf((*at)[1].str())) files.insert(*file);
        }
    }
    return files;
}

/// Each icon's group in the icons' sheet, by the sprite's name.
std::map<std::string, std::string> IconGroups() {
    const std::string sheet = Resources::Read("Art/Sprite/TileObject/Icon/Icons", ".svg").value_or("");
    std::map<std::string, std::string> groups;
    // `[\s\S]` is used because a dot does not match line breaks. The lazy match stops at the first
    // `</g>`, so a group nested in an icon would cut the icon's text short there.
    const std::regex group(R"re(<g id="([^"]+)"[\s\S]*?</g>)re");
    for (std::sregex_iterator at(sheet.begin(), sheet.end(), group), end; at != end; ++at) {
        groups[(*at)[1].str()] = (*at)[0].str();
    }
    return groups;
}

std::optional<Palette> IconPalette(const std::string& group) {
    std::smatch found;
    // The `^` ties the match to the icon's own opening tag, so a palette on an element inside it
    // is not picked up.
    const std::regex opening(R"re(^<g [^>]*palette="([^"]*)")re");
    if (!std::regex_search(group, found, opening)) return std::nullopt;
    return ParsePalette(found[1].str());
}

Palette TablePalette(std::span<const Color32> colours, int count) {
    Palette palette;
    // The index is not checked, so `count` must not exceed the number of colours. Colours beyond
    // it are ignored, and the result has the same spelling as Spelt gives.
    for (int slot = 0; slot < count; ++slot) palette.push_back("#" + Color::FromBytes(colours[slot]).ToHex());
    return palette;
}

TEST_F(Colours, EachObjectsArtIconAndTablesAgreeOnItsPalette) {
    const std::map<std::string, std::string> icons = IconGroups();
    int paintable = 0;
    for (const auto& [id, object] : GameDataContainer::TileObjectsByIndex()) {
        SCOPED_TRACE(fmt::format("object {} ({})", id, object.Comment));
        const std::string iconName = object.IconPath.substr(object.IconPath.rfind('/') + 1);
        const auto icon = icons.find(iconName);
        // An icon without a group becomes empty text. It then has no palette and is reported below
        // as "none" against the table's colours.
        const std::string iconGroup = icon == icons.end() ? "" : icon->second;
        const TileObjectColorSlotData* slots = GameDataContainer::GetTileObjectColorSlot(id);
        // An object that is not paintable needs no palette, so the absence of a row is the only
        // thing asked of it.
        if (!object.IsPaintable) {
            EXPECT_FALSE(slots) << "it is not paintable, yet has a row in data_tile_object_color_slot";
            continue;
        }
        ++paintable;
        // Without this row there is neither a slot count nor a reference palette, so the remaining
        // checks cannot run.
        if (!slots) {
            ADD_FAILURE() << "it is paintable, but has no row in data_tile_object_color_slot";
            continue;
        }
        for (const int palette : {0, OriginalPalette}) {
            EXPECT_TRUE(GameDataContainer::GetTileObjectPalette(id, palette))
                << "it is paintable, but has no palette " << palette << " in data_tile_object_palette";
        }
        // This row is the reference: the Original palette, the icon and each art file are compared
        // with it, so a message names the one that differs.
        const Palette drawn = TablePalette(slots->Colors, slots->SlotCount);
        // A missing palette has already failed above and is not reported twice. Both sides are cut
        // to the same slot count, so values in unused slots do not matter.
        if (const auto* original = GameDataContainer::GetTileObjectPalette(id, OriginalPalette)) {
            EXPECT_EQ(Written(TablePalette(original->Colors, slots->SlotCount)), Written(drawn))
                << "data_tile_object_palette's Original and data_tile_object_color_slot differ";
        }
        const auto iconPalette = IconPalette(iconGroup);
        EXPECT_EQ(iconPalette ? Written(*iconPalette) : "none", Written(drawn))
            << "the palette of " << iconName << " in Icons.svg and data_tile_object_color_slot differ";
        // The icon's group is passed as well, so art that appears only in the icon is held to the
        // same palette.
        const std::set<std::string> files = ArtFilesOf(object, iconGroup);
        EXPECT_THAT(files, testing::Not(testing::IsEmpty())) << "its template and icon draw no art of Town/Art";
        for (const std::string& file : files) {
            const auto art = ArtPalette(file);
            EXPECT_EQ(art ? Written(*art) : "none", Written(drawn))
                << "the palette of " << file << ".svg and data_tile_object_color_slot differ";
        }
    }
    // Guards against a run in which no object is paintable and the palettes were never compared.
    EXPECT_GT(paintable, 0);
}

}  // namespace
}  // namespace qm
