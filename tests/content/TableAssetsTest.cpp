/*
 * Checks that each asset path, key or term named by the listed game data tables can really be
 * loaded. Every test picks one asset kind, lists tables and passes a predicate to ExpectAssets,
 * which collects the references and calls the predicate on each name of that kind. A listed table
 * must yield at least one such name, so a table belongs in a list only if its rows name that kind.
 */
#include "app/sound/SoundManager.h"
#include "content/TableReferences.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/material/Material.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/templates/Template.h"
#include "engine/text/Localization.h"
#include "puzzle/core/board/BoardMask.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

// Each list names the tables whose assets of that kind the game shows.
using TableAssets = ContentTest;

TEST_F(TableAssets, SpritesExist) {
    const std::vector<std::string_view> tables = {
        "data_cat",
        "data_cat_skin",
        "data_cat_skin_type",
        "data_tile_object",
        "data_tile_object_theme",
        "data_buff",
        "data_cat_play_action",
        "data_game_item",
        "data_happiness_state",
        "data_profile_frame",
        "data_profile_nickname_theme",
        "data_quick_menu",
        "data_season",
        "data_shop",
        "data_tile_object_layer",
        "data_tile_object_stat",
    };
    // The predicate gets the name just as the table holds it, so the table must store a path that
    // the loader accepts unchanged.
    ExpectAssets(AssetKind::Sprite, tables, [](const std::string& path) { return Sprite::Load(path) != nullptr; });
}

TEST_F(TableAssets, TemplatesExist) {
    const std::vector<std::string_view> tables = {
        "data_cat",
        "data_cat_skin",
        "data_level_type",
        "data_profile_frame",
        "data_profile_nickname_theme",
        "data_tile_object",
        "data_tile_object_theme",
    };
    ExpectAssets(AssetKind::Template, tables, [](const std::string& path) { return Template::Load(path) != nullptr; });
}

// A season's window, and the guide that it opens, are named alike.
TEST_F(TableAssets, WindowsExist) {
    // Swaps the season pass id inside the name for the guide's id and keeps the text before and
    // after it, so a prefix or suffix must be the same on both windows. A name without the id
    // fails at once, since no guide name can be derived from it.
    ExpectAssets(AssetKind::Window, {"data_season"}, [](const std::string& name) {
        const size_t at = name.find(WindowIds::SeasonPass);
        if (at == std::string::npos) return false;
        std::string guide = name;
        guide.replace(at, std::string_view(WindowIds::SeasonPass).size(), WindowIds::SeasonPassGuide);
        const auto exists = [](std::string_view window) {
            return Template::Load(fmt::format("{}{}", UIManager::TemplateFolder, window)) != nullptr;
        };
        return exists(name) && exists(guide);
    });
}

TEST_F(TableAssets, MaterialsExist) {
    ExpectAssets(AssetKind::Material, {"data_cat_skin"},
                 [](const std::string& path) { return Material::Load(path) != nullptr; });
}

TEST_F(TableAssets, MasksExist) {
    ExpectAssets(AssetKind::Mask, {"data_level_mask"},
                 [](const std::string& path) { return BoardMask::Load(path) != nullptr; });
}

TEST_F(TableAssets, SoundsExist) {
    // The table holds only the key, so the sound root and a slash go in front before loading.
    ExpectAssets(AssetKind::Sound, {"data_happiness_state"}, [](const std::string& key) {
        return AudioClip::Load(fmt::format("{}/{}", SoundManager::SfxRootPath, key)) != nullptr;
    });
}

TEST_F(TableAssets, TermsExist) {
    const std::vector<std::string_view> tables = {
        "data_cat",
        "data_cat_skin",
        "data_cat_skin_type",
        "data_tile_object",
        "data_tile_object_theme",
        "data_buff",
        "data_cat_play_action",
        "data_feed",
        "data_live_ops_event",
        "data_profile_frame",
        "data_profile_nickname_theme",
        "data_quick_menu",
        "data_season",
        "data_shop",
        "data_tile_object_stat",
    };
    // A term counts as present only if its text is not empty, so a blank translation fails too.
    ExpectAssets(AssetKind::Term, tables, [](const std::string& term) { return !Localization::Get(term).empty(); });
}

TEST_F(TableAssets, TheCatHasEveryClip) {
    const auto cat = SkeletonData::Load("Cats/Cat");
    // The predicate below dereferences the rig, so the test has to stop here when it did not load.
    ASSERT_TRUE(cat);
    ExpectAssets(AssetKind::Clip, {"data_cat_skin_type", "data_tile_object"},
                 [&](const std::string& clip) { return cat->FindAnimation(clip) != nullptr; });
}

// A kind that the rig lacks would walk the town in the rig's plain coat.
TEST_F(TableAssets, TheCatHasEveryKindsDyes) {
    const auto cat = SkeletonData::Load("Cats/Cat");
    ASSERT_TRUE(cat);
    // Skin names are built from the cat's index, not read from a column: the cat with index 3
    // needs a skin called "cat/3" in the rig.
    ExpectAssets(AssetKind::Skin, {"data_cat"},
                 [&](const std::string& skin) { return cat->FindSkin(skin) != nullptr; });
}

}  // namespace
}  // namespace qm
