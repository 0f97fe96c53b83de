#pragma once

#include <string_view>

#include "logic/support/SupportMailComposer.h"

namespace qm {

namespace SupportDiagnosticCollector {
SupportDiagnosticSnapshot Collect();
}

namespace SupportMailManager {

/// Opens the mail app with a letter to support that begins with the diagnostics, which also go to the clipboard.
/// False when no mail app took it; the caller then falls back to the web portal.
bool RequestSupportMail(std::string_view subject, std::string_view mailBodyPrompt);

}  // namespace SupportMailManager
}  // namespace qm
