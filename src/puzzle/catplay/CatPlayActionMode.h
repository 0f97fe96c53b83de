#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Color.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "engine/templates/Template.h"
#include "puzzle/catplay/CatPlayGrid.h"

namespace qm {

class ArrowCameraController;
class ArrowCore;
class ArrowGameController;
class ArrowSpawner;
class GridArrowBoard;
class LineRenderer;
struct CatPlayActionData;

/// One of the toy games. It lays arrows of its own on the empty board, judges them by its own rules and tells the game
/// controller only that the play is won; it cannot be lost.
class CatPlayActionMode : public Component {
public:
    virtual int ActionId() const = 0;
    /// Without a row it plays by its own defaults.
    void Initialize(const CatPlayActionData* data, Handle<ArrowGameController> gameController);
    /// Removes all that the play made, so that it can be played again.
    void Cleanup();

    /// In the order of their ids. The handle of one that has left the screen is empty.
    const std::vector<Handle<ArrowCore>>& Arrows() const { return _arrows; }

protected:
    /// `logName` tags its warnings.
    explicit CatPlayActionMode(std::string_view logName) : _logName(logName) {}

    void Bind(Fields& fields) override;
    /// Builds and starts the play, forgetting any before it.
    virtual void Begin(const CatPlayActionData* data) = 0;

    CatPlayGrid Grid() const;
    int ResolveLevelSeed() const;
    /// The template of the session's level type, or else the mode's own.
    TemplateRef ResolveArrowPrefabFromLevelType() const;

    // What these make lasts until `Cleanup`.

    /// Gives it the next id. None when the template has no arrow.
    Handle<ArrowCore> SpawnArrow(const Template& prefab, std::vector<Vec2> points, std::optional<Color> felt = {});
    Handle<LineRenderer> SpawnGuidePathLine(std::span<const Vec2> path, std::string name);
    /// An empty object when there is no template.
    Handle<SceneObject> SpawnProp(const TemplateRef& prefab, std::string name);

    /// Tells the game controller that the play is won, and clears the board of all but what shows the win.
    void TriggerLevelClear();
    /// What the finished board keeps in view during the win's wait, such as a wound ball or the paw on its toy.
    virtual bool KeepsOnWin(const ArrowCore&) const { return false; }

    TemplateRef _arrowPrefab;
    Handle<ArrowSpawner> _spawner;
    Handle<ArrowCameraController> _arrowCameraController;
    /// How much of what lies round the board must be in view, in world units.
    float _viewPadding = 1;

private:
    SceneObject& ArrowRoot() const { return _arrowRoot ? *_arrowRoot : Object(); }
    /// The arrows left over at a win fade away quickly, well within the wait, so the board reads as finished.
    Routine FadeAwayLeftovers();

    std::string_view _logName;
    Handle<GridArrowBoard> _board;
    Handle<SceneObject> _arrowRoot;
    TemplateRef _guideLinePrefab;
    float _leftoverFadeSeconds = 0.3f;

    Handle<ArrowGameController> _gameController;
    std::vector<Handle<ArrowCore>> _arrows;
    std::vector<Handle<SceneObject>> _spawned;
};

}  // namespace qm
