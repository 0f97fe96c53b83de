/*
 * Takes the pending session, sizes the grid by its generated board, and builds one collider point
 * per cell, with a sprite if there is one. The bounds laid down with the points then serve the
 * escape test and the pulse that runs outward from the middle. EnsureInitialized therefore has to
 * run before either of them is used. Without a session the board still builds a grid from the size
 * it already has.
 */
#include "puzzle/core/board/GridArrowBoard.h"

#include <algorithm>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "engine/physics/Collider.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/presentation/ArrowCameraController.h"

namespace qm {
namespace {

constexpr float PointPulseScaleUpDurationSeconds = 0.2f;
constexpr float PointPulseScaleHoldDurationSeconds = 0.2f;
constexpr float PointPulseScaleDownDurationSeconds = 0.4f;
constexpr float PointPulseSeconds =
    PointPulseScaleUpDurationSeconds + PointPulseScaleHoldDurationSeconds + PointPulseScaleDownDurationSeconds;

struct PulseTarget {
    Handle<SceneObject> Visual;
    Vec3 BaseScale;
    /// In cells from the centre.
    float Ring;
};

// Grows from 1 to the peak, holds it, then shrinks to nothing. It counts on Lerp clamping its
// ratio: that keeps a ring still to come at 1, gives the hold, and ends at 0 for an infinite time.
// With a peak of 1.5, time 0.6 gives a ratio of 0.5 and a scale of 0.75.
float PulseScale(float time, float peak) {
    if (time <= PointPulseScaleUpDurationSeconds) return Lerp(1.f, peak, time / PointPulseScaleUpDurationSeconds);
    return Lerp(0.f, peak, (PointPulseSeconds - time) / PointPulseScaleDownDurationSeconds);
}

}  // namespace

QM_COMPONENT(GridArrowBoard);

void GridArrowBoard::Bind(Fields& fields) {
    _tuning.Bind(fields);
    fields.Value("_origin", _origin);
    fields.Value("_pointSprite", _pointSprite);
    fields.Value("_pointColor", _pointColor);
    fields.Value("_validPointAlpha", _validPointAlpha);
    fields.Value("_pointVisualSize", _pointVisualSize);
    fields.Value("_pointRadius", _pointRadius);
    fields.Value("_natureClearPointPulseHeight", _natureClearPointPulseHeight);
    fields.Value("_natureClearPointPulseRingDelaySeconds", _natureClearPointPulseRingDelaySeconds);
    fields.Value("_boundsPadding", _boundsPadding);
    fields.Value("_escapeScreenSizeMultiplier", _escapeScreenSizeMultiplier);
    fields.Optional("_pointRoot", _pointRoot);
    fields.Optional("_arrowCameraController", _arrowCameraController);
}

void GridArrowBoard::EnsureInitialized() {
    // Only a session marks the board as ready, so without one each call looks for a pending
    // session again and rebuilds the points.
    if (_session) return;
    InitializeFromSession();
    BuildGrid();
}

void GridArrowBoard::InitializeFromSession() {
    const auto params = ArrowSessionContext::TryConsumePending();
    if (!params) return Log::Warning("[GridArrowBoard] No pending session. Using inspector defaults.");
    _session = ArrowSessionManager::GetOrCreateSession(*params);
    if (!_session) return Log::Warning("[GridArrowBoard] Failed to create session.");
    const ArrowGeneratorResult& board = _session->GeneratedResult();
    // At least one cell each way, so that there is a point to build and the bounds below never get
    // a negative size.
    _gridSize = glm::max(Vec2Int(board.GridSizeX, board.GridSizeY), 1);
}

bool GridArrowBoard::ShouldDisplayGridHint() const {
    if (!_session || _session->IsLevel()) return true;
    const CatPlayActionData* play = GameDataContainer::CatPlayActionsByIndex().Find(_session->CatPlayActionId());
    return play && play->IsGridHintActive;
}

void GridArrowBoard::BuildGrid() {
    ClearPoints();
    const int layer = Layers::Find(_tuning.PointLayerName).value_or(Layers::Default);
    const bool showsGrid = ShouldDisplayGridHint();
    const ArrowGeneratorResult* board = _session ? &_session->GeneratedResult() : nullptr;
    const bool isShaped = board && board->UsesMaskShape && board->MaskValidPoints;
    for (int y = 0; y < _gridSize.y; ++y) {
        for (int x = 0; x < _gridSize.x; ++x) {
            // Cells outside the mask get a point and collider too; the mask decides only which
            // ones take the highlight alpha.
            AddPoint({x, y}, layer, isShaped ? board->MaskValidPoints->contains({x, y}) : showsGrid);
        }
    }
    // Spans the centres of the outermost points: 5 by 4 cells at a spacing of 1 make it 4 by 3.
    _bounds = Rect::FromSize(_origin, Vec2(_gridSize - 1) * GridSpacing());
}

void GridArrowBoard::AddPoint(Vec2Int cell, int layer, bool isHighlighted) {
    const auto object =
        SceneObject::Create(fmt::format("Point_{}_{}", cell.x, cell.y), _pointRoot ? *_pointRoot : Object());
    object->SetLayer(layer);
    object->SetPosition(_origin + Vec2(cell) * GridSpacing());
    object->AddComponent<CircleCollider>()->SetRadius(_pointRadius);
    _points.push_back(object->AddComponent<BoardPoint>());
    if (!_pointSprite) return;

    const auto visual = SceneObject::Create("Visual", object)->AddComponent<SpriteRenderer>();
    visual->Object().SetLayer(layer);
    visual->SetSprite(_pointSprite);
    visual->SetSortingLayer(SortingLayer::Floor);
    visual->SetColor(isHighlighted ? _pointColor.WithAlpha(Clamp01(_validPointAlpha)) : _pointColor);
    // The longer side is fitted to the wanted size and the proportions stay: a 0.5 by 0.25 sprite
    // at size 0.2 is scaled by 0.4. The scale sits on the child, so the collider keeps its radius.
    const float side = std::max(_pointSprite->Bounds().Width(), _pointSprite->Bounds().Height());
    if (_pointVisualSize > 0 && side > 0.0001f) visual->Object().SetLocalScale(_pointVisualSize / side);
    _points.back()->SetVisual(visual);
}

void GridArrowBoard::ClearPoints() {
    for (const auto& point : std::exchange(_points, {})) {
        SetActive(point, false);
        DestroyObject(point);
    }
}

Rect GridArrowBoard::GetEscapeBounds() const {
    if (!_arrowCameraController) return _bounds.Expanded(_boundsPadding);
    const Rect view = _arrowCameraController->GetMaxZoomWorldViewRect();
    // The multiplier is held to at least 1, so the escape bounds never end inside the view at full
    // zoom-out.
    return Rect::FromCenter(view.Center(), view.Size() * std::max(_escapeScreenSizeMultiplier, 1.f));
}

bool GridArrowBoard::HasAnyPointInsideEscapeBounds(std::span<const Vec2> points) const {
    return std::ranges::any_of(points, [bounds = GetEscapeBounds()](Vec2 point) { return bounds.Contains(point); });
}

Task<> GridArrowBoard::PlayPointPulseAsync() {
    std::vector<PulseTarget> targets;
    for (const auto& point : _points) {
        const auto visual = point->VisualSpriteRenderer();
        if (!visual || !visual->IsActiveAndEnabled() || visual->Color().A <= 0.01f) continue;
        // The larger of the two offsets makes the rings square. On a grid four cells wide and high
        // they are 0.5 and 1.5, so delays count from the first ring rather than from zero.
        const Vec2 cells = glm::abs(point->Position() - _bounds.Center()) / GridSpacing();
        targets.push_back({&visual->Object(), visual->Object().LocalScale(), std::max(cells.x, cells.y)});
    }
    if (targets.empty()) co_return;

    const auto [first, last] = std::ranges::minmax(targets, {}, &PulseTarget::Ring);
    const float ringDelay = std::max(_natureClearPointPulseRingDelaySeconds, 0.f);
    const float peak = 1 + std::max(_natureClearPointPulseHeight, 0.f);
    // Long enough for the outermost ring to finish: rings 0 to 3 with a delay of 0.1 take 0.3 +
    // 0.8 = 1.1 seconds.
    const float total = (last.Ring - first.Ring) * ringDelay + PointPulseSeconds;
    co_await EaseUtility::Play(total, EaseType::Linear, [&](float progress) {
        for (const PulseTarget& target : targets) {
            // The last call puts every ring past its end, so that rounding leaves no speck of a
            // point visible.
            const float time = progress < 1 ? progress * total - (target.Ring - first.Ring) * ringDelay : Infinity;
            // A point may be destroyed while the pulse waits for a frame, hence the check on each
            // pass.
            if (target.Visual) target.Visual->SetLocalScale(target.BaseScale * PulseScale(time, peak));
        }
        return true;
    });
}

}  // namespace qm
