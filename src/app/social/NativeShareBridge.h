#pragma once

#include <string_view>

namespace qm::NativeShareBridge {

/// Whether the device's share sheet opened with the text.
bool Share(std::string_view text);

}  // namespace qm::NativeShareBridge
