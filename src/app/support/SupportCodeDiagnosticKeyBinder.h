#pragma once

/// Puts the support code on the crash reporter as soon as that is ready, and again whenever it has been restarted.
namespace qm::SupportCodeDiagnosticKeyBinder {

/// Watches until the game quits. A second call does nothing.
void BeginWatching();
/// Before a report, which cannot wait for the next look.
void EnsureApplied();

}  // namespace qm::SupportCodeDiagnosticKeyBinder
