#pragma once

namespace qm {

class Engine;

/// Runs and draws frames in the open window until it is closed or the game asks to quit. Minimising it is a pause,
/// during which nothing runs.
void RunInWindow(Engine& engine);

}  // namespace qm
