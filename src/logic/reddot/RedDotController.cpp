/*
 * Creates and replaces the tree of red dots that the controller's other calls work on.
 */
#include "logic/reddot/RedDotController.h"

#include "logic/reddot/PathDefinition.h"

namespace qm {

QM_COMPONENT(RedDotController);

void RedDotController::ResetSystem(const std::vector<std::string>& paths) {
    _redDotSystem.emplace(paths.empty() ? std::vector{std::string(PathDefinition::Root)} : paths);
}

RedDotSystem& RedDotController::System() {
    // Builds the tree on first use, and again after Dispose.
    if (!_redDotSystem) ResetSystem();
    return *_redDotSystem;
}

}  // namespace qm
