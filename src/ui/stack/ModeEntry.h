#pragma once

#include "core/ScopeGuard.h"

namespace qm {

/// The one mode that may be on its way in: a level or a toy game from the tap until its board is bound to the puzzle
/// screen or dropped, the town's edit, watch and paint modes until their screen is up. Two begun at once would each
/// take the screen from the other, or put the level's window over the toy game's board. Every way into a mode asks
/// first and holds a start for as long as it runs; a restart forgets the starts of the game that it ends.
class ModeEntry {
public:
    using Start = ScopeGuard;

    static bool IsStarting();
    /// An empty start, which holds nothing, while another is under way.
    static Start TryStart();
    static void ResetForRestart();
};

}  // namespace qm
