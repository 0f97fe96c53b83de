/*
 * Tells the time through one process-wide function that Configure replaces, or through
 * Clock::UtcNow while none is set; epoch seconds derive from the same time.
 */
#include "logic/time/ServerTimeProvider.h"

#include "core/ProcessState.h"
#include "core/time/Clock.h"

namespace qm {
namespace {

ProcessState<std::function<DateTime()>> Provider;

}  // namespace

void ServerTimeProvider::Configure(std::function<DateTime()> provider) {
    if (provider) *Provider = std::move(provider);
}

DateTime ServerTimeProvider::UtcNow() {
    return *Provider ? (*Provider)() : Clock::UtcNow();
}

std::int64_t ServerTimeProvider::NowEpochSeconds() {
    return UtcNow().ToUnixSeconds();
}

}  // namespace qm
