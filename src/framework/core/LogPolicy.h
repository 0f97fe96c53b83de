#pragma once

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

}  // namespace LogPolicy

/// Keeps the device's language out of the way libraries read and write numbers and dates. Runs before the first scene.
namespace InvariantCultureInitializer {
void Apply();
}

}  // namespace qm
