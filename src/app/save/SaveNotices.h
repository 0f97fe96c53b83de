#pragma once

#include "engine/Preferences.h"

namespace qm {

/// Tells the player when their progress cannot reach the disk, for as long as that lasts, and once when loading could
/// not read all that this device kept.
namespace SaveNotices {

/// After the save is loaded.
void Wire();

/// What to tell the player when their progress could not be written for that reason.
const char* CannotSaveTerm(FlushFailure why);

}  // namespace SaveNotices

}  // namespace qm
