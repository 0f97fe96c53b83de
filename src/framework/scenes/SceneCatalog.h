#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm {

/// Where a scene comes from. Every scene of this game is built in.
namespace SceneTypeResolver {

bool IsBuiltInScene(std::string_view sceneName);
constexpr bool IsAddressableScene(std::string_view) {
    return false;
}
/// "Scenes/Town.xml" gives "Town"; a path whose file has no extension comes back whole.
std::string ParseSceneName(std::string_view assetPath);

}  // namespace SceneTypeResolver

/// The addresses and labels of the scenes that an address-keyed catalog would serve.
namespace AddressableSceneRegistry {

/// A blank address or label leaves the stored one as it is.
void Register(std::string_view sceneName, std::string_view address = "", std::string_view label = "");
void Register(std::span<const std::string> sceneNames);
bool Contains(std::string_view sceneName);
std::optional<std::string> TryGetAddress(std::string_view sceneName);
std::optional<std::string> TryGetLabel(std::string_view sceneName);
void Clear();

}  // namespace AddressableSceneRegistry

/// The framework's own scenes as such a catalog names them.
namespace AssetCatalogScene {

inline constexpr std::string_view SceneAddressPrefix = "Scene/";
inline constexpr std::array<std::string_view, 2> SceneNames{"Main", "SceneLoader"};
inline constexpr std::array<std::string_view, 0> Labels{};

bool Contains(std::string_view sceneName);
bool ContainsAddress(std::string_view sceneAddress);
bool ContainsLabel(std::string_view sceneLabel);
std::string GetAddress(std::string_view sceneName);
std::string GetLabel(std::string_view sceneName);

}  // namespace AssetCatalogScene
}  // namespace qm
