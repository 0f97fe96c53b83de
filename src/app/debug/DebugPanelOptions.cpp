// The options of the debug panel. It reads its numbers afresh each frame, so nothing here announces a change.

#include <functional>
#include <string>

#include "app/boot/GameRestart.h"
#include "app/time/TimeManager.h"
#include "core/Log.h"
#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/events/DungDigSaveRecord.h"
#include "engine/Engine.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/winstreak/WinStreakLogic.h"
#include "logic/GameLogic.h"
#include "platform/DebugPanel.h"
#include "platform/Ports.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/play/ArrowScene.h"

namespace qm {
namespace {

constexpr int DebugLiveOpsEventIndex = 1;
constexpr int DebugLiveOpsTokenStep = 10;

/// Adds options under one heading. Each action gives its result in words, for the log.
struct Category {
    std::string Heading;

    // The closure copies the name and the action and does not capture `this`, because a Category
    // is a local of the function that adds its options and is gone by the time a button is
    // pressed.
    void Button(std::string name, std::function<std::string()> action) const {
        // The action runs while the arguments of the log call are evaluated, so its effect comes
        // before its line. A forced clear during a puzzle logs "[Debug] Level_ForceClear: done".
        const auto run = [name, action] { Log::Info("[Debug] {}: {}", name, action()); };
        Ports::Get<IDebugPanel>().AddOption({.Category = Heading, .Name = name, .Run = run});
    }

    // Looks the save up at each press and not when the option is added, so an action gets the save
    // that is current then. With none loaded, the action does not run, and Button still logs
    // "skipped" after the warning.
    void SaveButton(std::string name, std::function<std::string(PlayerSaveData&)> action) const {
        Button(name, [name, action]() -> std::string {
            if (PlayerSaveData* save = FindCurrentSave()) return action(*save);
            Log::Warning("[Debug] {} needs a loaded save.", name);
            return "skipped";
        });
    }

    // Takes the save's getter and setter as member pointers and calls them on whichever save is
    // current. With no save loaded the panel reads 0 and a written value is dropped without a log
    // line, so both closures check before they call CurrentSave.
    void SaveNumber(std::string name, int (PlayerSaveData::*get)() const, void (PlayerSaveData::*set)(int)) const {
        const auto read = [get] { return FindCurrentSave() ? (CurrentSave().*get)() : 0; };
        const auto write = [name, set](int value) {
            if (!FindCurrentSave()) return;
            (CurrentSave().*set)(value);
            Log::Info("[Debug] {}: {}", name, value);
        };
        Ports::Get<IDebugPanel>().AddOption({.Category = Heading, .Name = name, .Get = read, .Set = write});
    }
};

std::string Outcome(bool isDone) {
    return isDone ? "done" : "refused";
}

void AddSaveOptions() {
    const Category meta{"SaveData/Meta"};
    meta.SaveNumber("Coin", &PlayerSaveData::Coin, &PlayerSaveData::SetCoin);
    meta.SaveNumber("Level", &PlayerSaveData::Level, &PlayerSaveData::SetLevel);

    const Category debug{"SaveData/Debug"};
    // Uses Button and not SaveButton, so it can be pressed with no save loaded. The reset comes
    // before the restart, so that the boot starts after the data has been reset.
    debug.Button("ResetData", [] {
        SaveDataController::Instance()->ResetData();
        GameRestart::RestartToBoot();
        return "done";
    });
    debug.Button("DailyReset", [] {
        TimeManager::TriggerDailyReset();
        return "done";
    });
    debug.SaveButton("RefreshSaveData",
                     [](PlayerSaveData& save) { return fmt::format("coin={} level={}", save.Coin(), save.Level()); });
}

// Looks up the running puzzle at the press and calls the given trigger on it, which lets the clear
// and the fail share one check. Outside a puzzle there is no controller, and nothing is called.
// "done" means only that the trigger was called.
std::string EndLevel(void (ArrowGameController::*trigger)()) {
    const auto game = ArrowScene::Find().GameController;
    if (!game) {
        Log::Warning("[Debug] No puzzle is being played.");
        return "skipped";
    }
    std::invoke(trigger, *game);
    return "done";
}

void AddLevelOptions() {
    const Category level{"Level/Debug"};
    level.Button("Level_ForceClear", [] { return EndLevel(&ArrowGameController::TriggerLevelClear); });
    level.Button("Level_ForceFail", [] { return EndLevel(&ArrowGameController::TriggerGameOver); });
}

std::string WinStreakStatus(PlayerSaveData& save) {
    const WinStreakSaveDomain& streak = save.WinStreak();
    return fmt::format("state={} active={} streak={}/{} claimed={} started={} ended={}",
                       EnumName(GameLogic::WinStreak().GetState(save)), streak.IsActive, streak.CurrentStreak,
                       WinStreakLogic::RequiredWinCount, streak.HasClaimedReward, streak.StartedAtLocal,
                       streak.EndedAtLocal);
}

void AddWinStreakOptions() {
    const Category streak{"WinStreak/Debug"};
    streak.SaveButton("WinStreak_Start",
                      [](PlayerSaveData& save) { return Outcome(GameLogic::WinStreak().TryStart(save)); });
    streak.SaveButton("WinStreak_AddWin",
                      [](PlayerSaveData& save) { return Outcome(GameLogic::WinStreak().TryIncrementStreak(save)); });
    // Puts the streak one win short and lets TryIncrementStreak add the last one, so that the
    // completion goes through the same logic as a single added win. If RequiredWinCount were 5,
    // the count would be set to 4 and the increment would bring it to 5. A streak that is already
    // active is not started again, and the logged word tells of the increment alone.
    streak.SaveButton("WinStreak_CompleteAll", [](PlayerSaveData& save) {
        if (!save.WinStreak().IsActive) GameLogic::WinStreak().TryStart(save);
        save.WinStreak().CurrentStreak = WinStreakLogic::RequiredWinCount - 1;
        return Outcome(GameLogic::WinStreak().TryIncrementStreak(save));
    });
    streak.SaveButton("WinStreak_Fail", [](PlayerSaveData& save) {
        GameLogic::WinStreak().ResetStreak(save);
        return WinStreakStatus(save);
    });
    // Resets the stored record itself, without going through WinStreakLogic, so the save has to be
    // marked dirty here.
    streak.SaveButton("WinStreak_ClearSaveData", [](PlayerSaveData& save) {
        save.WinStreak().Reset();
        save.MarkDirty();
        return WinStreakStatus(save);
    });
    streak.SaveButton("WinStreak_LogStatus", WinStreakStatus);
}

LiveOpsEventLogic& LiveOps() {
    return GameLogic::LiveOpsEvent();
}

// The parameter is unused; it is there so that the function fits SaveButton, which takes it
// directly for DungDig_LogStatus. Without a record for the event, the text holds only the schedule
// part.
std::string DungDigStatus(PlayerSaveData&) {
    // One reading of the clock serves both calls below, so that the active flag and the remaining
    // time speak of the same moment.
    const DateTime now = Clock::UtcNow();
    const auto schedule = fmt::format("active={} remaining={:.0f}s forceExpired={}",
                                      LiveOps().IsActiveForEvent(DebugLiveOpsEventIndex, now),
                                      LiveOps().GetRemainingTime(DebugLiveOpsEventIndex, now).TotalSeconds(),
                                      LiveOpsEventLogic::IsDebugEventForceExpired(DebugLiveOpsEventIndex));
    const auto record = LiveOps().GetLiveOpsSaveDataForEvent(DebugLiveOpsEventIndex);
    if (!record) return schedule;
    const auto progress = record->ProgressAs<DungDigSaveRecord>();
    // A record can exist without dig progress. It then reads stage=-1, which cannot be mistaken
    // for stage 0, and mask=0x0. The mask is printed in hexadecimal, so 10 appears as 0xA.
    return fmt::format("tokens={} completed={} stage={} mask=0x{:X} {}", record->TokenAmount, record->IsEventCompleted,
                       progress ? progress->CurrentStage : -1, progress ? progress->CompletedStagesMask : 0, schedule);
}

void AddDungDigOptions() {
    const Category dig{"LiveOps/DungDig"};
    dig.SaveButton("DungDig_AddTokens", [](PlayerSaveData&) {
        return Outcome(LiveOps().AddToken(DebugLiveOpsEventIndex, DebugLiveOpsTokenStep));
    });
    dig.SaveButton("DungDig_ClearTokens", [](PlayerSaveData& save) {
        LiveOps().ClearTokenOnForcedExit(DebugLiveOpsEventIndex);
        return DungDigStatus(save);
    });
    dig.SaveButton("DungDig_MarkCompleted", [](PlayerSaveData& save) {
        LiveOps().SyncOnEntry(DebugLiveOpsEventIndex);
        LiveOps().MarkEventCompleted(DebugLiveOpsEventIndex);
        return DungDigStatus(save);
    });
    // The forced expiry is set through static functions and not through the save, so a plain
    // Button is enough and it works before a save is loaded. `isExpired` is the new value: when
    // the flag reads false, true is set and "forceExpired=true" is logged.
    dig.Button("DungDig_ToggleForceExpire", [] {
        const bool isExpired = !LiveOpsEventLogic::IsDebugEventForceExpired(DebugLiveOpsEventIndex);
        LiveOpsEventLogic::DebugSetEventForceExpired(DebugLiveOpsEventIndex, isExpired);
        return fmt::format("forceExpired={}", isExpired);
    });
    // Empties the event's record but keeps the record itself, so the status that follows begins
    // with "tokens=0 completed=false". The fields are written directly, hence the MarkDirty. The
    // return type is spelled out because one return gives a literal and the other a string, from
    // which the compiler could not deduce a single type.
    dig.SaveButton("DungDig_ResetProgress", [](PlayerSaveData& save) -> std::string {
        const auto record = LiveOps().GetLiveOpsSaveDataForEvent(DebugLiveOpsEventIndex);
        if (!record) return "there is no record";
        record->Progress = nullptr;
        record->TokenAmount = 0;
        record->IsEventCompleted = false;
        save.MarkDirty();
        return DungDigStatus(save);
    });
    dig.SaveButton("DungDig_LogStatus", DungDigStatus);
}

void AddOptions() {
    AddSaveOptions();
    AddLevelOptions();
    AddWinStreakOptions();
    AddDungDigOptions();
}

}  // namespace

// Only the adding of options happens here. No save or puzzle need exist yet, which is why the
// closures look them up when they are pressed or read.
QM_FRAME_SYSTEM(BeforeFirstScene, AddOptions);

}  // namespace qm
