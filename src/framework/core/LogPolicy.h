#pragma once

#include "core/Log.h"

namespace qm {

/// How much of the log is written: everything when verbose, otherwise warnings and worse.
namespace LogPolicy {

/// False until `Apply`.
bool IsVerbose();
/// The player's stored choice, or else whether this is a development build.
bool ResolveDefaultVerbose();
void Apply();
void ApplyCurrent();
/// Takes effect at once and on every later start.
void SetVerbose(bool isVerbose);
/// For measuring the game: lines of `level` and worse are written whatever the build, the player's choice and the boot
/// decide, until the game shuts down.
void KeepFrom(LogLevel level);
/// `filter`, lowered to what `KeepFrom` asked for.
LogLevel Kept(LogLevel filter);

}  // namespace LogPolicy

/// Keeps the device's language out of the way libraries read and write numbers and dates. Runs before the first scene.
namespace InvariantCultureInitializer {
void Apply();
}

}  // namespace qm
