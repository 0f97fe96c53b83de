#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include <fmt/ranges.h>

#include "core/Log.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "ui/windows/puzzle/BoardCatView.h"
#include "ui/windows/puzzle/CameraView.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

/// More than rounding a texture's sides can change its shape by.
constexpr float RefitAspectChange = 0.01f;
/// Of a cell: a line of dots nearer the view's edge than this has its arrows cut.
constexpr float CroppedBoardMargin = 0.3f;

}  // namespace

void PlayArrowCoreWindow::SetGameViewVisible(bool isVisible) {
    _gameView->SetEnabled(isVisible);
}

void PlayArrowCoreWindow::SetupRenderTexture() {
    if (!_scene.Camera) return;
    const float aspect = _scene.Camera->Aspect();
    const Rect shown = std::exchange(_shownGameViewRect, _gameView->Rect().ScreenBounds());
    const Vec2 screen = std::exchange(_shownScreenSize, Vec2(Screen::Size()));
    CameraView::Connect(*_scene.Camera, *_gameView);
    const bool hasMoved = shown != _shownGameViewRect;
    if (hasMoved && std::exchange(_keepsBoardInPlace, false) && screen == _shownScreenSize && !shown.IsEmpty()) {
        if (_scene.CameraController) _scene.CameraController->KeepPlaceOnScreen(shown, _shownGameViewRect);
        return;
    }
    // The camera can only frame the board once it knows the shape of its picture.
    if (_scene.CameraController && std::abs(_scene.Camera->Aspect() - aspect) > RefitAspectChange) {
        // A level's board too fine to touch shows whole and settles closer again, as it did when it was first framed.
        if (IsLevelSession()) {
            _scene.CameraController->RefitBoard(false);
        } else {
            _scene.CameraController->RefreshForBoardChange(true);
        }
        ConfigureArrowCameraMode();
    }
}

void PlayArrowCoreWindow::RefreshBoardEdgeCues() {
    bool isCropped[4] = {};
    Rect view{{0, 0}, {0, 0}};
    // Not while the level's cat shows alone before its board is drawn, nor at the level's end.
    if (_scene.Camera && _scene.Board && !_scene.Board->Bounds().IsEmpty() && _gameView->IsEnabled() &&
        !_isCatOpportunityIntroPlaying && !_isEndingSequenceInProgress) {
        const Rect board = _scene.Board->Bounds();
        view = _scene.Camera->WorldRect().Expanded(-CroppedBoardMargin * _scene.Board->GridSpacing());
        for (int axis = 0; axis < 2; ++axis) {
            isCropped[2 * axis] = board.Min[axis] < view.Min[axis];
            isCropped[2 * axis + 1] = board.Max[axis] > view.Max[axis];
        }
    }
    for (int edge = 0; edge < 4; ++edge) SetActive(_boardEdgeCues[edge], isCropped[edge]);
    RefreshEdgeRowMarks(isCropped, view);
}

void PlayArrowCoreWindow::RefreshEdgeRowMarks(const bool (&isCropped)[4], const Rect& view) {
    // Each line of dots that runs out of the view is marked at its edge when an arrow lies on it out there, so that a
    // head pointing that way is not taken for free.
    std::set<float> lines[4];
    if (std::ranges::any_of(isCropped, std::identity()) && _scene.GameController) {
        const ArrowSessionRef& session = _scene.GameController->Session();
        for (const auto& arrow : _scene.GameController->SpawnedArrows()) {
            if (!arrow || (session && session->RemovedArrowIds().contains(arrow->ArrowId()))) continue;
            for (const Vec2 point : arrow->OccupiedPoints()) {
                for (int axis = 0; axis < 2; ++axis) {
                    const int across = 1 - axis;
                    if (point[across] < view.Min[across] || point[across] > view.Max[across]) continue;
                    if (isCropped[2 * axis] && point[axis] < view.Min[axis]) lines[2 * axis].insert(point[across]);
                    if (isCropped[2 * axis + 1] && point[axis] > view.Max[axis])
                        lines[2 * axis + 1].insert(point[across]);
                }
            }
        }
    }

    constexpr float Facing[4] = {180, 0, -90, 90};
    const UIRect& area = *UIRect::Of(*_edgeRowMark->Parent());
    const Rect bounds = area.LocalRect();
    size_t used = 0;
    for (int edge = 0; edge < 4; ++edge) {
        const int axis = edge / 2;
        for (const float line : lines[edge]) {
            if (used == _edgeRowMarks.size()) {
                _edgeRowMarks.push_back(_edgeRowMark->Clone(_edgeRowMark->Parent()));
                _edgeRowMarks.back()->SetName("RowMark");
            }
            const Handle<SceneObject>& mark = _edgeRowMarks[used++];
            Vec2 world;
            world[axis] = edge % 2 == 0 ? view.Min[axis] : view.Max[axis];
            world[1 - axis] = line;
            Vec2 at = area.ScreenToLocal(_scene.Input->ArrowWorldToScreen(world));
            const float inset = UIRect::Of(*mark)->LocalRect().Size().x / 2;
            at[axis] = edge % 2 == 0 ? bounds.Min[axis] + inset : bounds.Max[axis] - inset;
            mark->SetLocalPosition(at);
            mark->SetLocalRotation(Facing[edge]);
            SetActive(mark, true);
        }
    }
    for (; used < _edgeRowMarks.size(); ++used) SetActive(_edgeRowMarks[used], false);
}

void PlayArrowCoreWindow::CleanupRenderTexture() {
    CleanupRenderTextureInput();
    _levelCatView->Hide();
    if (_scene.Camera) {
        // With no texture it would draw over the town until its scene has gone.
        _scene.Camera->SetEnabled(false);
        _scene.Camera->SetTargetTexture(nullptr);
    }
    if (_gameView) _gameView->SetTexture(nullptr);
}

void PlayArrowCoreWindow::SetupRenderTextureInput() {
    if (!_scene.Input) return;
    ArrowInputController& input = *_scene.Input;
    input.SetDirectInput(false);
    input.SetRenderTextureInput(_gameView, _scene.CameraController, _dragThreshold, _mouseZoomSpeed);
    input.SetBoardCatView(_levelCatView->View());
    input.OnTapDetected.Subscribe(this, &PlayArrowCoreWindow::HandleInputTapDetected);
    input.OnArrowInteractionDetected.Subscribe(this, &PlayArrowCoreWindow::HandleInputArrowInteractionDetected);
    input.OnPinchZoomDetected.Subscribe(this, &PlayArrowCoreWindow::ResetPinchZoomTutorialState);
    // Any touch on the board ends the look at the whole board, whatever the press reaches.
    input.OnRefusedPress.Subscribe(this, [this] {
        if (_scene.CameraController) _scene.CameraController->CancelEntryZoomOutIntro();
    });
}

void PlayArrowCoreWindow::CleanupRenderTextureInput() {
    if (!_scene.Input) return;
    ArrowInputController& input = *_scene.Input;
    input.OnTapDetected.Unsubscribe(this);
    input.OnArrowInteractionDetected.Unsubscribe(this);
    input.OnPinchZoomDetected.Unsubscribe(this);
    input.OnRefusedPress.Unsubscribe(this);
    input.ClearRenderTextureInput();
}

void PlayArrowCoreWindow::LogBoardHearsFinger() const {
    if (Log::Filter() > LogLevel::Debug || !_scene.GameController || !_scene.GameController->Session()) return;
    // An order that clears the arrows in view, and the blocked ones, each where its head is drawn: what a log reader
    // needs to aim at the board from outside and to tell the taps that follow apart.
    const ArrowGameSession& session = *_scene.GameController->Session();
    const ArrowDependencyGraph graph = ArrowLevelGenerator::BuildDependencyGraph(session.GeneratedResult().Arrows);
    std::vector<int> holders(graph.size(), 0);
    std::vector<Handle<ArrowCore>> live(graph.size());
    for (const auto& arrow : _scene.GameController->SpawnedArrows()) {
        const int id = arrow ? arrow->ArrowId() : -1;
        if (id >= 0 && id < static_cast<int>(live.size()) && !session.RemovedArrowIds().contains(id)) live[id] = arrow;
    }
    for (size_t holder = 0; holder < graph.size(); ++holder) {
        if (!live[holder]) continue;
        for (const int held : graph[holder]) ++holders[held];
    }
    // Each head as drawn now and as it will be once the camera rests: a point of the resting view falls where the
    // point that much further from the camera falls now.
    const auto drawn = [&](Vec2 head) {
        Vec2 rest = head;
        if (const auto& camera = _scene.CameraController;
            camera && camera->TargetCamera() && camera->TargetOrthoSize() > 0) {
            const Vec2 at = camera->TargetCamera()->Object().Position();
            rest = at + (head - camera->TargetPosition()) * camera->TargetCamera()->OrthographicSize() /
                            camera->TargetOrthoSize();
        }
        return fmt::format("{:.0f}>{:.0f}", _scene.Input->ArrowWorldToScreen(head),
                           _scene.Input->ArrowWorldToScreen(rest));
    };
    // By the generator's count, which holds while arrows still draw in and block nothing yet; each with those that
    // hold it back.
    std::string blocked;
    for (size_t id = 0; id < live.size(); ++id) {
        if (!live[id] || holders[id] == 0) continue;
        const Vec2 head = live[id]->CurrentHeadPoint();
        if (!_scene.Input->IsInsideGameView(_scene.Input->ArrowWorldToScreen(head))) continue;
        std::vector<size_t> heldBy;
        for (size_t holder = 0; holder < graph.size(); ++holder)
            if (live[holder] && std::ranges::find(graph[holder], static_cast<int>(id)) != graph[holder].end())
                heldBy.push_back(holder);
        blocked += fmt::format(" {} {}<{}", id, drawn(head), fmt::join(heldBy, ","));
    }
    std::string order;
    for (bool found = true; found;) {
        found = false;
        for (size_t id = 0; id < live.size() && !found; ++id) {
            if (!live[id] || holders[id] > 0) continue;
            const Vec2 head = _scene.Input->ArrowWorldToScreen(live[id]->CurrentHeadPoint());
            if (!_scene.Input->IsInsideGameView(head)) continue;
            order += fmt::format(" {} {}", id, drawn(live[id]->CurrentHeadPoint()));
            for (const int held : graph[id]) --holders[held];
            live[id] = nullptr;
            found = true;
        }
    }
    const bool isLooking = _scene.CameraController && _scene.CameraController->IsPlayingEntryZoomOutIntro();
    // So that a reader can also aim at the wider view of the look: a point there lies nearer the view's middle.
    const float restingSize = _scene.CameraController ? _scene.CameraController->TargetOrthoSize() : 0;
    Log::Debug(
        "[PlayArrowCoreWindow] The board hears a finger{}, {} arrows still drawing in, the view's middle at {:.0f} "
        "showing size {:.2f} at rest; in view, an order that clears it:{}; blocked:{}",
        isLooking ? " as the look at the whole board plays" : "", _scene.GameController->DrawingInCount(),
        _gameView->Rect().ScreenBounds().Center(), restingSize, order, blocked);
}

void PlayArrowCoreWindow::HandleInputTapDetected(Vec2 screenPosition) {
    PlayTapParticleAtScreenPosition(screenPosition);
    if (_coreplayTutorialImage->IsActiveSelf()) {
        SetActive(_coreplayTutorialImage, false);
        GiveBackTutorialRoom();
    }
    ResetPinchZoomTutorialState();
    if (_scene.CameraController) _scene.CameraController->CancelEntryZoomOutIntro();
}

void PlayArrowCoreWindow::HandleInputArrowInteractionDetected() {
    if (_scene.CameraController) _scene.CameraController->CancelEntryZoomOutIntro();
    if (_scene.GameController) _scene.GameController->NotifyHintArrowTouched();
}

void PlayArrowCoreWindow::PlayTapParticleAtScreenPosition(Vec2 screenPosition) {
    _tapParticleSystem->Object().SetLocalPosition(
        UIRect::Of(_tapParticleSystem->Object())->ParentRect()->ScreenToLocal(screenPosition));
    _tapParticleSystem->Restart();
}

}  // namespace qm
