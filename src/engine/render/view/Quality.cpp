/*
 * Holds the one set of quality settings, which callers change in place.
 */
#include "engine/render/view/Quality.h"

#include "core/ProcessState.h"

namespace qm {
namespace {

ProcessState<Quality> current;

}  // namespace

Quality& Quality::Current() {
    return *current;
}

}  // namespace qm
