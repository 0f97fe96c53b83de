/*
 * Keeps the process's one shared, mutable environment, built on the first call.
 */
#include "platform/Environment.h"

namespace qm {

Environment& Environment::Current() {
    static Environment current;
    return current;
}

}  // namespace qm
