#pragma once

#include "app/boot/steps/BootStep.h"
#include "framework/boot/Boot.h"

namespace qm {

QM_BOOT_STEP(ShowIntroLoadingWindow, "ShowIntroLoadingWindow");
/// Lets the bar fill up first.
QM_BOOT_STEP(RemoveIntroLoadingWindow, "RemoveIntroLoadingWindow");

namespace BootProgressReporter {

/// Makes each step between those two move the loading bar by an equal share when it succeeds.
Boot::SequentialTasks WrapLoadingRange(Boot::SequentialTasks tasks);

}  // namespace BootProgressReporter

}  // namespace qm
