#pragma once

#include <optional>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class Camera;
class SummerPinballGameBoard;
class UIRect;

/// The event window's one handle on the beach board's scene: it passes the board's landings and bumper touches on,
/// turns board positions into screen points for the window's effects, and fits the board's camera so that the board
/// fills the part of the screen that the window leaves free between its counters and its milestone track.
class SummerPinballSceneController final : public Component {
public:
    Event<int, int> OnOutletResolved;
    Event<int> OnBumperHit;

    void Setup(Handle<UIRect> boardViewport);
    void Cleanup();
    void ApplyCameraFit();

    std::optional<int> TrySpawnBall(int shotId);
    bool CanSpawn() const;
    void SetBoardVisible(bool visible);
    void SetBumperGauge(int bumperIndex, int filled, int total);
    void PlayOutletLandPop(int outletIndex, float punchScale, float duration);
    std::optional<Vec2> TryGetBumperScreenPosition(int bumperIndex) const;
    std::optional<Vec2> TryGetOutletScreenPosition(int outletIndex) const;
    /// Screen pixels, from the bottom left.
    std::optional<Rect> TryGetViewportScreenRect() const;
    int BumperCount() const;

    Handle<Camera> AnchorCamera() const;
    Handle<SummerPinballGameBoard> Board() const { return _board; }

private:
    void Bind(Fields& fields) override;
    void LateUpdate() override;
    std::optional<Vec2> ToScreen(std::optional<Vec3> world) const;

    Handle<SummerPinballGameBoard> _board;
    Handle<Camera> _anchorCamera;
    float _minVisibleWorldWidth = 10.8f;
    float _viewportPaddingPixels = 10;
    bool _isSubscribed = false;
    Handle<UIRect> _boardViewport;
    Vec2Int _lastFittedScreenSize{0};
};

}  // namespace qm
