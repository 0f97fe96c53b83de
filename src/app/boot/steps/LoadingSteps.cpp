/*
 * Loads the tables and the save, builds the rules on top of them and ends by putting the title on
 * the screen. Several steps reach the save through FindCurrentSave, so LoadSaveDataTask has to run
 * before them. They treat a missing save differently: the nickname and cosmetic work is passed
 * over, while the red dots fail their step.
 */
#include "app/boot/steps/LoadingSteps.h"

#include "app/boot/steps/ServiceSteps.h"
#include "app/gates/BlockingNotice.h"
#include "app/save/SaveNotices.h"
#include "app/time/TimeManager.h"
#include "core/Log.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/ProfileCosmeticLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/care/CatPoopLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

// Hands the shared rules their links to the town and puzzle rules as callbacks. The cat callback
// looks up CatSpawn at each call instead of holding it, so it keeps no pointer to rules that a
// restart has disposed of.
void ConnectRules() {
    GameLogic::TutorialProgress().AddOwnedCatFunc = [](PlayerSaveData& save, std::shared_ptr<CatSaveRecord> cat) {
        return GameplayLogic::CatSpawn().TryAddOwnedCat(save, std::move(cat));
    };
    GameItemLogic::SetOnTileObjectOwnedFirstTime(
        [](int id) { CodexBookRedDotService::MarkCodexBookThemeMemberUnread(id); });
    GameItemLogic::SetOnCatSkinOwnedFirstTime([](int id) { CodexBookRedDotService::MarkCodexBookCatSkinUnread(id); });
    CatBusLogic::ConfigureAdoptionLevelPredicate(LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel);
}

}  // namespace

// A scene that cannot even start loading throws, so the boot's error carries its name; a plain
// false would not. Waiting for Completion means that the next step finds the scene loaded.
Task<bool> RawLoadScene::RunInternalAsync() {
    const auto load = Scenes::LoadAsync(_sceneName);
    if (!load) throw NotFoundError("The scene " + _sceneName + " could not be loaded.");
    co_await load->Completion;
    co_return true;
}

Task<bool> LoadGameDataTask::RunInternalAsync() {
    Log::Info("[Boot] Loading Game Data...");
    GameDataContainer::Initialize();
    co_return true;
}

Task<bool> LoadSaveDataTask::RunInternalAsync() {
    Log::Info("[Boot] Loading Save Data...");
    // Called for its effect: the controller has to exist before the notices are wired, since Wire
    // looks it up with Find and quietly does nothing when there is none. The player would then
    // hear of neither a lost save nor a failing one.
    SaveDataController::Instance();
    SaveNotices::Wire();
    co_return true;
}

Task<bool> EnsureDefaultNicknameTask::RunInternalAsync() {
    PlayerSaveData* save = FindCurrentSave();
    // Not fatal: the boot goes on without a default nickname.
    if (!save) {
        Log::Error("[Boot] SaveDataController가 없어 기본 닉네임 채번을 건너뜁니다.");
    } else if (GameLogic::NicknameFilter().EnsureDefaultNickname(*save)) {
        Log::Info("[Boot] 기본 닉네임 발급: {}", save->Nickname());
    }
    co_return true;
}

Task<bool> InitializeGameLogicTask::RunInternalAsync() {
    Log::Info("[Boot] Initializing GameLogic...");
    // Both sets of rules must exist before ConnectRules reaches into them, and the links must be
    // in place before the refresh below, which may then use them.
    GameLogic::Initialize();
    GameplayLogic::Initialize();
    ConnectRules();
    GameLogic::TutorialProgress().RefreshBootstrapData();
    GameLogic::SeasonPass().SyncSeasonOnEntry();
    // Equipped cosmetics are checked against the current time in Unix seconds, after the season
    // has been brought up to date.
    if (PlayerSaveData* save = FindCurrentSave()) {
        GameLogic::ProfileCosmetic().PruneUnusableEquipped(*save, Clock::UtcNow().ToUnixSeconds());
    }
    RegisterAppServiceHooks();
    co_return true;
}

Task<bool> InitializeRedDotTask::RunInternalAsync() {
    Log::Info("[Boot] Initializing RedDot...");
    PlayerSaveData* save = FindCurrentSave();
    // Start takes the save by reference, so there is nothing to start with when it is missing, and
    // the step reports failure.
    if (!save) {
        Log::Warning("[Boot] SaveDataController is not ready. Skip RedDot initialization.");
        co_return false;
    }
    RedDotWiring::Start(*save);
    // Subscribed after Start, so that a daily reset cannot reach the wiring before it has its
    // save.
    TimeManager::OnDailyReset().Subscribe(&RedDotWiring::HandleDailyReset);
    co_return true;
}

Task<bool> ResetCatPoopGuideOnAbsenceTask::RunInternalAsync() {
    const auto lastSession = TimeManager::TryGetLastSessionLocalDate();
    // With no earlier session on record, as on a first start, the guide's flag is left alone.
    if (lastSession && CatPoopLogic::ShouldReshowGuide(*lastSession, Clock::Now()))
        FirstEntryGuide::Reset("HasShownCatPoopGuide");
    co_return true;
}

Task<bool> EvaluateDailyRolloverTask::RunInternalAsync() {
    if (const auto time = TimeManager::Instance()) {
        time->EvaluateDailyRollover();
    } else {
        Log::Error("[Boot] TimeManager가 없어 일일 롤오버 캐치업을 건너뜁니다.");
    }
    co_return true;
}

// Waits for the title to open, and fails the step if it does not. The loading screen is then
// lifted above it: with the title at sort order 10, it goes to 15. If the loading screen has
// already left the stack, nothing is moved.
Task<bool> ShowEntryWindow::RunInternalAsync() {
    // A notice raised during the boot would be buried under the title.
    co_await WaitWhile(BlockingNotice::IsNoticeUpOrComing);
    const auto ui = UIManager::Instance();
    const auto title = co_await ui->Push(WindowIds::Title);
    if (!title) co_return false;
    // The title tops the stack, but shows only as the loading screen fades.
    if (const auto loading = ui->GetWindowInStack(WindowIds::IntroLoading))
        loading->SetSortOrder(title->SortOrder() + 5);
    co_return true;
}

// The result says nothing about whether the window opened, since the push is not awaited.
Task<bool> ShowWindow::RunInternalAsync() {
    UIManager::Instance()->Push(_windowName).Forget();
    co_return true;
}

}  // namespace qm
