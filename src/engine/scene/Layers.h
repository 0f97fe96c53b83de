#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Objects lie on one of 32 layers, by which cameras and queries choose what they see.
namespace qm::Layers {

inline constexpr int Default = 0;
inline constexpr int UI = 1;
inline constexpr uint32_t Everything = UINT32_MAX;

std::optional<int> Find(std::string_view name);
/// The bit of the named layer; 0 when there is none.
uint32_t Mask(std::string_view name);
/// Reads layer names apart by spaces: "Default Preview". "*" is every layer, and "-Preview" takes one out.
uint32_t ParseMask(std::string_view text);

}  // namespace qm::Layers
