#include "ui/stack/UIWindow.h"

namespace qm {

/// Holds the screen while a server is asked.
class ConnectionWindow final : public UIWindow {};

QM_COMPONENT(ConnectionWindow);

}  // namespace qm
