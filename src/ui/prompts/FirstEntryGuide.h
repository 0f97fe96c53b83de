#pragma once

#include <string_view>

/// One-time flags, kept on the device, by which a feature shows its guide only on the first visit.
namespace qm::FirstEntryGuide {

/// True exactly once for each key.
bool TryConsume(std::string_view prefKey);
bool HasConsumed(std::string_view prefKey);
void Reset(std::string_view prefKey);

}  // namespace qm::FirstEntryGuide
