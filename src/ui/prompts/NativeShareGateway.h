#pragma once

#include <functional>
#include <string>

/// The way from a window to the device's share sheet.
namespace qm::NativeShareGateway {

/// Set at start-up.
std::function<bool(const std::string&)>& ShareHandler();
/// Whether the sheet opened.
bool TryShare(const std::string& text);

}  // namespace qm::NativeShareGateway
