#include "ui/widgets/input/TapOnlyButton.h"

namespace qm {

QM_COMPONENT(TapOnlyButton);

}  // namespace qm
