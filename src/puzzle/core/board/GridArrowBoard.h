#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "puzzle/core/arrows/ArrowTuning.h"
#include "puzzle/core/sessions/ArrowGameSession.h"

namespace qm {

class ArrowCameraController;
class SpriteRenderer;

/// One dot of the grid. Arrows find their way from dot to dot, also over those that do not show.
class BoardPoint final : public Component {
public:
    Vec2 Position() const { return Object().Position(); }
    /// None on a board without a dot picture.
    Handle<SpriteRenderer> VisualSpriteRenderer() const { return _visual; }
    void SetVisual(Handle<SpriteRenderer> visual) { _visual = std::move(visual); }

private:
    Handle<SpriteRenderer> _visual;
};

/// The grid of dots that a session is played on, with the settings that its arrows move by.
class GridArrowBoard final : public Component {
public:
    /// Takes the pending session and builds its grid, unless it has one already.
    void EnsureInitialized();
    bool IsSessionInitialized() const { return _session != nullptr; }
    const ArrowSessionRef& Session() const { return _session; }

    void BuildGrid();
    void ClearPoints();
    Vec2Int GridSize() const { return _gridSize; }
    float GridSpacing() const { return _tuning.GridSpacing; }
    const ArrowTuning& Tuning() const { return _tuning; }
    /// From the first dot to the last.
    const Rect& Bounds() const { return _bounds; }
    /// The camera that frames the board; none on a board that no camera follows.
    Handle<ArrowCameraController> CameraController() const { return _arrowCameraController; }
    /// Row by row from the bottom left.
    const std::vector<Handle<BoardPoint>>& Points() const { return _points; }

    /// An arrow is gone once all of it has left this rectangle, which no view reaches beyond.
    Rect GetEscapeBounds() const;
    bool IsInsideEscapeBounds(Vec2 position) const { return GetEscapeBounds().Contains(position); }
    bool HasAnyPointInsideEscapeBounds(std::span<const Vec2> points) const;

    /// The dots swell and vanish, ring by ring from the centre. `BuildGrid` brings them back.
    Task<> PlayPointPulseAsync();

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override { _tuning.ReplaceUnusable(); }

    void InitializeFromSession();
    bool ShouldDisplayGridHint() const;
    void AddPoint(Vec2Int cell, int layer, bool isHighlighted);

    ArrowTuning _tuning;
    Vec2 _origin{0, 0};
    SpriteRef _pointSprite;
    /// Its alpha is for the dots outside the board's shape.
    Color _pointColor = Colors::White;
    float _validPointAlpha = 0.5f;
    float _pointVisualSize = 0;
    float _pointRadius = 0.1f;
    float _natureClearPointPulseHeight = 1;
    float _natureClearPointPulseRingDelaySeconds = 0.05f;
    float _boundsPadding = 2;
    float _escapeScreenSizeMultiplier = 2;
    Handle<SceneObject> _pointRoot;
    Handle<ArrowCameraController> _arrowCameraController;

    ArrowSessionRef _session;
    Vec2Int _gridSize{8, 8};
    Rect _bounds{};
    std::vector<Handle<BoardPoint>> _points;
};

}  // namespace qm
