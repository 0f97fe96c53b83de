#include "ui/stack/ModeEntry.h"

#include "core/ProcessState.h"

namespace qm {
namespace {

bool isStarting = false;
/// Goes up with each restart and each new boot, after which the starts made before it hold nothing.
int run = 0;
const ResetHook ForgetStarts(&ModeEntry::ResetForRestart);

}  // namespace

bool ModeEntry::IsStarting() {
    return isStarting;
}

ModeEntry::Start ModeEntry::TryStart() {
    if (isStarting) return {};
    isStarting = true;
    return Start([started = run] {
        if (run == started) isStarting = false;
    });
}

void ModeEntry::ResetForRestart() {
    isStarting = false;
    ++run;
}

}  // namespace qm
