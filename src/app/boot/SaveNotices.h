#pragma once

namespace qm {

/// Tells the player when their progress cannot reach the disk, for as long as that lasts, and once when loading could
/// not read all that this device kept.
namespace SaveNotices {

/// After the save is loaded.
void Wire();

}  // namespace SaveNotices

}  // namespace qm
