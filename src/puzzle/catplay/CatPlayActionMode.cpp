/*
 * Gives the toy games their common ground: spawning arrows, guide lines and props, ending the play
 * on a win and clearing up after it. Initialize prepares the board and the camera and then hands
 * over to the derived mode's Begin, which builds its play with the Spawn methods. These record
 * what they make in _spawned, from which Cleanup destroys it, while _arrows lists the arrows alone
 * for the rules and the fade at a win.
 */
#include "puzzle/catplay/CatPlayActionMode.h"

#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/Time.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/arrows/ArrowSpawner.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowCameraController.h"

namespace qm {

void CatPlayActionMode::Bind(Fields& fields) {
    fields.Required("_board", _board);
    fields.Required("_spawner", _spawner);
    fields.Required("_arrowCameraController", _arrowCameraController);
    fields.Optional("_arrowRoot", _arrowRoot);
    fields.Value("_arrowPrefab", _arrowPrefab);
    fields.Value("_guideLinePrefab", _guideLinePrefab);
    fields.Value("_viewPadding", _viewPadding);
    fields.Value("_leftoverFadeSeconds", _leftoverFadeSeconds);
}

void CatPlayActionMode::Initialize(const CatPlayActionData* data, Handle<ArrowGameController> gameController) {
    _gameController = std::move(gameController);
    // Must precede Begin, because Grid reads the board's bounds, size and spacing.
    _board->EnsureInitialized();
    _arrowCameraController->SetFraming(_viewPadding);
    Begin(data);
}

void CatPlayActionMode::Cleanup() {
    StopAllRoutines();
    // Dropping the handles is enough here, as the arrows' objects are in _spawned too.
    _arrows.clear();
    for (const auto& object : std::exchange(_spawned, {})) {
        SetActive(object, false);
        DestroyObject(object);
    }
}

CatPlayGrid CatPlayActionMode::Grid() const {
    return {_board->Bounds().Min, _board->GridSize(), _board->GridSpacing()};
}

// A session's own seed lets its level be laid out the same way again; without one the layout
// differs from play to play.
int CatPlayActionMode::ResolveLevelSeed() const {
    if (_gameController && _gameController->Session()) return _gameController->Session()->Seed();
    return Random::Shared().Range(1, std::numeric_limits<int>::max());
}

TemplateRef CatPlayActionMode::ResolveArrowPrefabFromLevelType() const {
    return _spawner->ResolveArrowPrefab(_board->Session().get(), _arrowPrefab, _logName);
}

Handle<ArrowCore> CatPlayActionMode::SpawnArrow(const Template& prefab, std::vector<Vec2> points,
                                                std::optional<Color> felt) {
    const Handle<ArrowCore> arrow = ArrowCore::Instantiate(prefab, ArrowRoot());
    if (!arrow) return nullptr;
    if (felt) arrow->SetVisualColor(*felt);
    arrow->Initialize(_board, std::move(points));
    // The id is the arrow's index in _arrows, starting at 0. Entries are not removed during play,
    // even when their handle empties, so ids and indices keep matching.
    arrow->SetArrowId(static_cast<int>(_arrows.size()));
    arrow->IsTouchSelectSfxEnabled = true;
    _arrows.push_back(arrow);
    _spawned.push_back(&arrow->Object());
    return arrow;
}

Handle<LineRenderer> CatPlayActionMode::SpawnGuidePathLine(std::span<const Vec2> path, std::string name) {
    // One point makes no line. This is no mistake of set-up, so it passes without a warning.
    if (path.size() < 2) return nullptr;
    if (!_guideLinePrefab) {
        Log::Warning("[{}] Guide line prefab is not assigned.", _logName);
        return nullptr;
    }
    const auto line = SpawnProp(_guideLinePrefab, std::move(name))->GetComponent<LineRenderer>();
    // The path is in world units; in local space the parent's transform would shift it.
    line->SetUseWorldSpace(true);
    line->SetPositions(path);
    return line;
}

Handle<SceneObject> CatPlayActionMode::SpawnProp(const TemplateRef& prefab, std::string name) {
    const Handle<SceneObject> prop = prefab ? prefab->Instantiate(ArrowRoot()) : SceneObject::Create("", ArrowRoot());
    prop->SetName(std::move(name));
    prop->SetLayerRecursively(Object().Layer());
    _spawned.push_back(prop);
    return prop;
}

void CatPlayActionMode::TriggerLevelClear() {
    // The fade is not waited for: the controller hears of the win in this same call.
    FadeAwayLeftovers();
    if (_gameController) _gameController->TriggerLevelClear();
}

Routine CatPlayActionMode::FadeAwayLeftovers() {
    // One already on its way out keeps going and fades as it goes; the rest are stopped where they lie.
    std::vector<std::pair<Handle<ArrowCore>, float>> leftovers;
    for (const Handle<ArrowCore>& arrow : _arrows) {
        if (!arrow || KeepsOnWin(*arrow)) continue;
        // A moving arrow is left to finish its way. The alpha is noted per arrow, so that one
        // already translucent fades from where it is instead of flashing up.
        if (arrow->State() != ArrowState::Moving) arrow->Freeze();
        leftovers.emplace_back(arrow, arrow->GetVisualColor().A);
    }
    // The lower bound keeps the division below from dividing by zero. Unscaled time lets the fade
    // run even while game time is slowed or paused.
    const float duration = std::max(_leftoverFadeSeconds, 0.05f);
    for (float t = 0; t < 1; t += Time::UnscaledDelta() / duration) {
        for (const auto& [arrow, alpha] : leftovers)
            if (arrow) arrow->SetVisualAlpha(alpha * (1 - t) * (1 - t));
        co_await NextFrame();
    }
    for (const auto& [arrow, alpha] : leftovers) {
        if (!arrow) continue;
        // The loop ends without drawing t = 1, so the last trace is removed here. Moving arrows
        // stay active, since switching them off would cut their movement short.
        arrow->SetVisualAlpha(0);
        if (arrow->State() != ArrowState::Moving) SetActive(arrow, false);
    }
}

}  // namespace qm
