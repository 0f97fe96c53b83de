/*
 * Answers which scenes are built in, and keeps a process-wide table of addresses and labels by
 * scene name. The table is independent of the fixed names in AssetCatalogScene, whose addresses
 * are computed and not stored.
 */
#include "framework/scenes/SceneCatalog.h"

#include <algorithm>

#include "core/OrderedMap.h"
#include "core/ProcessState.h"
#include "core/text/Strings.h"
#include "framework/scenes/SceneManagerHelper.h"

namespace qm {
namespace {

struct CatalogEntry {
    std::optional<std::string> Address;
    std::optional<std::string> Label;
};

ProcessState<OrderedMap<std::string, CatalogEntry>> catalog;

}  // namespace

bool SceneTypeResolver::IsBuiltInScene(std::string_view sceneName) {
    return std::ranges::count(Scenes::Available(), sceneName) > 0;
}

std::string SceneTypeResolver::ParseSceneName(std::string_view assetPath) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path counts as the
    // file. Only the last extension goes: "Scenes/Town.v2.xml" gives "Town.v2".
    const std::string_view file = assetPath.substr(assetPath.rfind('/') + 1);
    return std::string(ContainsText(file, ".") ? file.substr(0, file.rfind('.')) : assetPath);
}

void AddressableSceneRegistry::Register(std::string_view sceneName, std::string_view address, std::string_view label) {
    SceneManagerHelper::RequireSceneName(sceneName);
    // Indexing adds a missing entry, so a scene registered by name alone is still found by
    // Contains.
    CatalogEntry& entry = (*catalog)[sceneName];
    if (!IsBlank(address)) entry.Address = address;
    if (!IsBlank(label)) entry.Label = label;
}

void AddressableSceneRegistry::Register(std::span<const std::string> sceneNames) {
    for (const std::string& name : sceneNames) Register(name);
}

bool AddressableSceneRegistry::Contains(std::string_view sceneName) {
    return catalog->Contains(sceneName);
}

std::optional<std::string> AddressableSceneRegistry::TryGetAddress(std::string_view sceneName) {
    // An unknown scene falls back to a blank entry, so it looks the same here as one registered
    // without an address.
    return catalog->GetOr(sceneName, {}).Address;
}

std::optional<std::string> AddressableSceneRegistry::TryGetLabel(std::string_view sceneName) {
    return catalog->GetOr(sceneName, {}).Label;
}

void AddressableSceneRegistry::Clear() {
    catalog->clear();
}

bool AssetCatalogScene::Contains(std::string_view sceneName) {
    return std::ranges::count(SceneNames, sceneName) > 0;
}

bool AssetCatalogScene::ContainsAddress(std::string_view sceneAddress) {
    // Projects each name to its address before comparing: "Scene/Main" matches, "Main" does not.
    return std::ranges::count(SceneNames, sceneAddress, GetAddress) > 0;
}

bool AssetCatalogScene::ContainsLabel(std::string_view sceneLabel) {
    return std::ranges::count(Labels, sceneLabel) > 0;
}

std::string AssetCatalogScene::GetAddress(std::string_view sceneName) {
    return std::string(SceneAddressPrefix).append(sceneName);
}

std::string AssetCatalogScene::GetLabel(std::string_view sceneName) {
    return std::string(sceneName);
}

}  // namespace qm
