/*
 * Mirrors the save's level and gems and the current language into analytics user properties. Save
 * changes are gathered until the end of the frame, while a language change is pushed directly.
 * Both pass through a shared record of the last values sent, which suppresses repeats and has to
 * be emptied whenever a value must go out again.
 */
#include "analytics/wiring/AnalyticsUserPropertyBridge.h"

#include <string>
#include <utility>

#include "analytics/Analytics.h"
#include "core/ProcessState.h"
#include "data/savedata/SaveDataController.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Localization.h"

namespace qm {
namespace {

constexpr std::string_view LevelPropertyName = "level";
constexpr std::string_view GemPropertyName = "gem";
constexpr std::string_view LanguagePropertyName = "language";
constexpr std::string_view SupportCodePropertyName = "support_code";

struct State {
    Subscription SaveChanges;
    bool IsPushScheduled = false;
    TextMap LastSent;
};

ProcessState<State> state;

void SetPropertyIfChanged(std::string_view name, const std::string& value) {
    // A name not seen before starts with an empty entry, so an empty first value counts as
    // unchanged and is not sent.
    if (std::exchange(state->LastSent[std::string(name)], value) != value) Analytics::SetUserProperty(name, value);
}

void PushLanguage() {
    const std::string language = Localization::CurrentLanguage();
    if (!language.empty()) SetPropertyIfChanged(LanguagePropertyName, language);
}

Task<> PushAtEndOfFrameAsync() {
    co_await EndOfFrame();
    // Reset before the push, so that a later change can schedule the next one.
    state->IsPushScheduled = false;
    AnalyticsUserPropertyBridge::PushAccountStateProperties();
}

void HandlePlayerDataChanged() {
    // The first change in a frame schedules the push and later ones find the flag set. If gems go
    // 10, 20, 30 within a frame, just 30 is sent.
    if (!std::exchange(state->IsPushScheduled, true)) PushAtEndOfFrameAsync().Forget();
}

}  // namespace

void AnalyticsUserPropertyBridge::Wire(std::string_view supportCode) {
    SaveDataController* controller = SaveDataController::Find();
    // Without a controller the language is not followed either.
    if (!controller) {
        Log::Warning("[AnalyticsUserPropertyBridge] SaveDataController가 준비되지 않아 유저 속성 배선을 건너뜁니다.");
        return;
    }
    state->SaveChanges = controller->PlayerData().OnChanged.Watch(HandlePlayerDataChanged);
    Localization::OnChanged().Subscribe(&PushLanguage);

    // Must come before the pushes, or values equal to the last ones would be held back.
    state->LastSent.clear();
    PushAccountStateProperties();
    PushLanguage();
    if (!supportCode.empty()) Analytics::SetUserProperty(SupportCodePropertyName, supportCode);
}

void AnalyticsUserPropertyBridge::PushAccountStateProperties() {
    const PlayerSaveData* save = FindCurrentSave();
    // Without a save the properties keep what was last sent.
    if (!save) return;
    SetPropertyIfChanged(LevelPropertyName, std::to_string(save->Level()));
    SetPropertyIfChanged(GemPropertyName, std::to_string(save->Gem()));
}

void AnalyticsUserPropertyBridge::ClearAccountStateProperties() {
    for (const std::string_view name : {LevelPropertyName, GemPropertyName}) {
        // If the record stayed, the next account with the same level, say 12, would look unchanged
        // and its level would not be sent.
        state->LastSent.erase(std::string(name));
        Analytics::ClearUserProperty(name);
    }
}

}  // namespace qm
