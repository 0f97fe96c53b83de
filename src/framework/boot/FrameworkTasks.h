#pragma once

#include <string>

#include "framework/boot/BootTask.h"

namespace qm {

/// A request that the loader rejects ends the boot; a load that fails on its way does not.
class LoadScene final : public SequentialBootTask {
public:
    explicit LoadScene(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    std::string TaskName() const override { return "LoadScene_" + _sceneName; }

private:
    Task<bool> RunInternalAsync() override;

    std::string _sceneName;
};

/// A scene that is not loaded is an error in the log, but the boot goes on.
class UnloadScene final : public SequentialBootTask {
public:
    explicit UnloadScene(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    std::string TaskName() const override { return "UnloadScene_" + _sceneName; }

private:
    Task<bool> RunInternalAsync() override;

    std::string _sceneName;
};

class WaitForFrames final : public SequentialBootTask {
public:
    explicit WaitForFrames(int frameCount) : _frameCount(frameCount) {}
    std::string TaskName() const override { return "WaitForFrames"; }

private:
    Task<bool> RunInternalAsync() override;

    int _frameCount;
};

/// Waits whole milliseconds of scaled time.
class WaitForSeconds final : public SequentialBootTask {
public:
    explicit WaitForSeconds(float durationSec) : _durationSec(durationSec) {}
    std::string TaskName() const override { return "WaitForSeconds"; }

private:
    Task<bool> RunInternalAsync() override;

    float _durationSec;
};

/// Ends the boot when the device is offline, showing the game's popup if it has one.
class ValidateNetworkConnection final : public SequentialBootTask {
public:
    std::string TaskName() const override { return "ValidateNetworkConnection"; }

private:
    Task<bool> RunInternalAsync() override;
};

/// Has nothing left to do: `LogPolicy` is applied before any step runs.
class InitializeLogSettings final : public BootTaskBase, public IOrderlessBootTask {
public:
    std::string TaskName() const override { return "InitializeLogSettings"; }

private:
    Task<bool> RunInternalAsync() override { return TaskFromResult(true); }
};

/// Asks for the notification permission if it was never decided, and succeeds whatever the answer.
class RequestPermissions final : public SequentialBootTask {
public:
    std::string TaskName() const override { return "RequestPermissions"; }

private:
    Task<bool> RunInternalAsync() override;
};

/// Joins the end of the splash in the named scene, if that scene is loaded.
class WaitForSplashComplete final : public SequentialBootTask {
public:
    explicit WaitForSplashComplete(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    std::string TaskName() const override { return "WaitForSplashComplete"; }

private:
    Task<bool> RunInternalAsync() override;

    std::string _sceneName;
};

}  // namespace qm
