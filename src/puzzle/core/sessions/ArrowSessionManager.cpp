/*
 * Leads from a wish to play to a board bound to its window, and keeps level sessions by key so
 * that an unfinished one can be resumed. EnterLevel() gets or makes the session first, leaves its
 * parameters as the pending request, and only then loads the scene. Once loaded,
 * PrepareArrowScene() builds the board and gives its session to the controller, and the binding
 * step looks for the window frame by frame. The kept sessions and the running load are shared by
 * all calls.
 */
#include "puzzle/core/sessions/ArrowSessionManager.h"

#include <map>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/SceneManagerHelper.h"
#include "framework/scenes/SceneName.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionFactory.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

// Counted in frames, so about two seconds at 60 frames per second.
constexpr int MaxLooksForWindow = 120;

struct Sessions {
    std::map<std::string, ArrowSessionRef> Active;
    Task<> SceneLoad;
};
ProcessState<Sessions> State;

/// Holds the level's start until its board is bound to the window or dropped.
Task<> LoadSceneAsync(std::string sessionKey, ArrowSessionManager::Callback onSceneLoaded,
                      [[maybe_unused]] ModeEntry::Start start) {
    const auto load = Scenes::LoadAsync(SceneName::Arrow);
    if (!load) co_return;
    // Stored before the wait, so that EnterLevel() can see a load under way and does not start a
    // second one.
    State->SceneLoad = load->Completion;
    co_await load->Completion;
    // PrepareArrowScene() runs as an argument here, so the board and controller are set up before
    // the callback is called.
    const Task<> binding =
        ArrowSessionManager::BindArrowSceneToWindowAsync(ArrowSessionManager::PrepareArrowScene(), sessionKey);
    if (onSceneLoaded) onSceneLoaded();
    co_await binding;
}

Handle<UIWindow> FindHostWindow() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetWindowInStack(WindowIds::PlayArrowCore) : nullptr;
}

}  // namespace

bool ArrowSessionManager::TryEnterLevelFromCurrentProgress(Callback onSceneLoaded) {
    const PlayerSaveData* save = FindCurrentSave();
    const int levelType = ArrowSessionFactory::ResolveLevelTypeIndex(LevelDifficultyPolicy::ManagedLevelType);
    if (!save || levelType <= 0) return false;
    // The level is part of the key: level 12 gives "level_12". Coming back to it finds the kept
    // session, while the next level has a key of its own.
    return EnterLevel(LevelDifficultyPolicy::ResolveSpawnDifficulty(levelType, save), levelType,
                      fmt::format("level_{}", ResolveCurrentPlayerLevel()), std::move(onSceneLoaded));
}

bool ArrowSessionManager::EnterLevel(int difficultyIndex, int levelTypeIndex, const std::string& sessionKey,
                                     Callback onSceneLoaded) {
    // A second request while the scene is open or loading counts as success, but makes no session
    // and drops its callback.
    if (SceneManagerHelper::IsSceneLoaded(SceneName::Arrow) || !State->SceneLoad.IsDone()) return true;
    const ArrowSessionRef session = GetOrCreateSession({.DifficultyIndex = difficultyIndex,
                                                        .LevelTypeIndex = levelTypeIndex,
                                                        .Seed = Random::Shared().Next(),
                                                        .SessionKey = sessionKey});
    if (!session) return false;
    // Taken from the session and not from the arguments, since a resumed session may have another
    // seed or difficulty than was just asked for.
    ArrowSessionContext::SetPending(session->Params());
    LoadSceneAsync(sessionKey, std::move(onSceneLoaded), ModeEntry::TryStart()).Forget();
    return true;
}

ArrowSessionRef ArrowSessionManager::GetOrCreateSession(const ArrowSessionParams& params) {
    const bool isKept = params.EntryType == ArrowSessionEntryType::Level;
    // Only the key is compared. The other parameters are ignored when a session is found.
    if (const auto kept = State->Active.find(params.SessionKey); isKept && kept != State->Active.end())
        return kept->second;
    ArrowSessionRef session = ArrowSessionFactory::Create(params, ResolveCurrentPlayerLevel());
    // A failed creation is not stored, so the next request tries again.
    if (session && isKept) State->Active[params.SessionKey] = session;
    return session;
}

void ArrowSessionManager::RemoveSession(const std::string& sessionKey) {
    // Drops only this map's share; whoever still holds the session keeps it alive.
    State->Active.erase(sessionKey);
}

void ArrowSessionManager::ClearAll() {
    State->Active.clear();
}

ArrowScene ArrowSessionManager::PrepareArrowScene() {
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.Board) return scene;
    // Has to come before Session() is read, as the controller must receive the session of an
    // initialised board.
    scene.Board->EnsureInitialized();
    if (scene.GameController) scene.GameController->ApplySession(scene.Board->Session());
    return scene;
}

void ArrowSessionManager::InitializeArrowScene(const std::string& sessionKey) {
    BindArrowSceneToWindowAsync(PrepareArrowScene(), sessionKey).Forget();
}

Task<> ArrowSessionManager::BindArrowSceneToWindowAsync(ArrowScene scene, std::string sessionKey) {
    if (!scene.Camera) co_return;
    for (int look = 0; look < MaxLooksForWindow; ++look) {
        // Looked up afresh each frame, because the window may appear or go between two frames. No
        // window yet, or one without a host component, means another frame of waiting.
        const auto window = FindHostWindow();
        // A window that went while the board loaded, as under a mode that the town opened meanwhile, is gone for good.
        if (window && !window->IsVisible()) break;
        if (const auto host = window ? window->GetComponent<IArrowSceneHost>() : nullptr)
            co_return host->BindArrowScene(scene, sessionKey);
        co_await NextFrame();
    }
    // Only the window ends a level: a board left without it would bar every level for good. Where there are no
    // windows at all, as for a board looked at on its own, it stays.
    if (!UIManager::HasInstance()) co_return;
    Log::Warning("[ArrowSessionManager] The board loaded with no window to play it in, and goes.");
    if (const auto orphan = Scenes::Find(SceneName::Arrow)) Scenes::Unload(orphan);
}

int ArrowSessionManager::ResolveCurrentPlayerLevel() {
    const PlayerSaveData* save = FindCurrentSave();
    // A stored level of 0 or less counts as 1.
    return save ? std::max(save->Level(), 1) : 1;
}

}  // namespace qm
