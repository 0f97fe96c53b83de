/*
 * Keeps the selected id in one shared string, which Set overwrites with its own copy and Clear
 * empties.
 */
#include "ui/windows/ownedcat/OwnedCatSelectionContext.h"

#include "core/ProcessState.h"

namespace qm {

namespace {

ProcessState<std::string> Selected;

}  // namespace

const std::string& OwnedCatSelectionContext::SelectedCatInstanceId() {
    return *Selected;
}

void OwnedCatSelectionContext::Set(std::string_view catInstanceId) {
    *Selected = std::string(catInstanceId);
}

}  // namespace qm
