#pragma once

#include <string>

#include "framework/boot/BootTask.h"

namespace qm {

/// Waits for the cloud services' client library and switches analytics and crash reports on. The game goes on without.
class InitializeFirebase final : public SequentialBootTask {
public:
    std::string TaskName() const override { return "InitializeFirebase"; }

private:
    Task<bool> RunInternalAsync() override;
};

/// Installs the remote configuration's defaults, then fetches and activates its values. After any failure the game
/// goes on with the defaults, or with what an earlier run activated.
class InitializeFirebaseRemoteConfig final : public SequentialBootTask {
public:
    std::string TaskName() const override { return "InitializeFirebaseRemoteConfig"; }

private:
    Task<bool> RunInternalAsync() override;
    Task<> LoadAsync();
    void ReportStageFailure(const std::string& detail) const;

    std::string_view _stage;
};

}  // namespace qm
