#pragma once

#include <string>

#include "app/boot/steps/BootStep.h"

namespace qm {

// The steps that bring the player's world up. An error in one of them ends the boot.

QM_BOOT_STEP(LoadGameDataTask, "LoadGameData");
QM_BOOT_STEP(LoadSaveDataTask, "LoadSaveData");
QM_BOOT_STEP(EnsureDefaultNicknameTask, "EnsureDefaultNickname");
/// Makes the rule objects, and connects them to each other and to the app's services.
QM_BOOT_STEP(InitializeGameLogicTask, "InitializeGameLogic");
QM_BOOT_STEP(InitializeRedDotTask, "InitializeRedDot");
/// Reads the date of the last session, so it must come before the rollover.
QM_BOOT_STEP(ResetCatPoopGuideOnAbsenceTask, "ResetCatPoopGuideOnAbsence");
QM_BOOT_STEP(EvaluateDailyRolloverTask, "EvaluateDailyRollover");
QM_BOOT_STEP(ShowEntryWindow, "ShowEntryWindow");

/// Adds a scene straight through the engine, with no loader and no transition.
class RawLoadScene final : public SequentialBootTask {
public:
    explicit RawLoadScene(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    std::string TaskName() const override { return "RawLoadScene_" + _sceneName; }

private:
    Task<bool> RunInternalAsync() override;

    std::string _sceneName;
};

/// Opens a window without waiting for it.
class ShowWindow final : public SequentialBootTask {
public:
    explicit ShowWindow(std::string windowName) : _windowName(std::move(windowName)) {}
    std::string TaskName() const override { return "ShowWindow_" + _windowName; }

private:
    Task<bool> RunInternalAsync() override;

    std::string _windowName;
};

}  // namespace qm
