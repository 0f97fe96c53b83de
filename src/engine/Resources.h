#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace qm {

/// The game's content, by path without extension. The first folder under assets/ (and under the baked folder) only
/// groups a feature's files: assets/shop/UI/ShopWindow.xml is "UI/ShopWindow". What is missing is none.
class Resources {
public:
    /// Whether the content is beside the executable, where the build puts it.
    static bool AreInstalled();

    /// `extension` has its dot: `Find("UI/ShopWindow", ".xml")`.
    static std::optional<std::filesystem::path> Find(std::string_view path, std::string_view extension);
    static std::optional<std::string> Read(std::string_view path, std::string_view extension);
    /// The paths, in order, that begin with `prefix` and have that extension.
    static std::vector<std::string> List(std::string_view prefix, std::string_view extension);

    /// Calls `load` the first time that a `T` is asked for by this path, and remembers its answer, none included, until
    /// the engine shuts down. An error from `load` is logged and gives none.
    template <class T, class Loader>
    static std::shared_ptr<T> Cached(std::string_view path, Loader load) {
        const auto erased = [&]() -> std::shared_ptr<const void> { return std::shared_ptr<T>(load()); };
        return std::static_pointer_cast<T>(std::const_pointer_cast<void>(FindOrLoad(typeid(T), path, erased)));
    }

    /// For tests: lays the files of a folder (not of feature folders) over the game's until the engine shuts down.
    static void Overlay(const std::filesystem::path& folder);

private:
    static std::shared_ptr<const void> FindOrLoad(std::type_index type, std::string_view path,
                                                  const std::function<std::shared_ptr<const void>()>& load);
};

}  // namespace qm
