#pragma once

#include <string_view>

namespace qm {

/// Keeps the user properties "level", "gem" and "language" up with the save and the language. A value is sent only
/// when it differs from the last, and for the save at most once a frame.
struct AnalyticsUserPropertyBridge {
    /// Follows the live save, in place of any earlier one, and sends everything afresh. The installation's support
    /// code goes along as "support_code".
    static void Wire(std::string_view supportCode);
    static void PushAccountStateProperties();
    static void ClearAccountStateProperties();
};

}  // namespace qm
