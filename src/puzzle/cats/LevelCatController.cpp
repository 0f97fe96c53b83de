// The level cat's coming and going, and how it answers arrows and fingers.

#include "puzzle/cats/LevelCatController.h"

#include <algorithm>
#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "platform/Environment.h"
#include "puzzle/cats/LevelCatAnimations.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

using namespace LevelCatAnimations;

constexpr float CatColliderRadius = 0.5f;
constexpr float CatScaleMultiplier = 0.85f;
constexpr int CatSortingOrder = 100;
// Shared between both sides of an axis, so the area reaches 5 cells past the board on each.
constexpr float ExtraCellsPerAxis = 10;
/// Of its height.
constexpr float PoseReachMargin = 0.15f;
// Reaching either threshold turns a press into carrying. On release, the distance alone decides
// whether it was a tap.
constexpr float DragTapDistanceThreshold = 0.3f;
constexpr float DragHoldTimeThreshold = 0.1f;
constexpr float ArrowHitRadius = 1;
constexpr float EscapePerceptionRadius = 5;
constexpr float ChaseEscapedArrowChance = 0.3f;
constexpr std::string_view TouchMeowSfxKeys[] = {"Cat/sfx_cat_select_1000_0", "Cat/sfx_cat_select_1000_1",
                                                 "Cat/sfx_cat_select_1000_2"};

void PlayRandomTouchMeowSfx() {
    PlaySfx(Random::Shared().Pick(TouchMeowSfxKeys));
}

}  // namespace

QM_COMPONENT(LevelCatController);

void LevelCatController::Bind(Fields& fields) {
    fields.Required("_previewCat", _previewCat);
    fields.Value("_moveSpeed", _moveSpeed);
    fields.Value("_dragRotationEuler", _dragRotationEuler);
    fields.Value("_dragPivotYOffset", _dragPivotYOffset);
    fields.Value("_dragScaleMultiplier", _dragScaleMultiplier);
}

void LevelCatController::Initialize(Handle<GridArrowBoard> board, Handle<ArrowGameController> gameController,
                                    Handle<ArrowInputController> inputController, int catId,
                                    std::string catInstanceId) {
    // Has to come before the new board is stored, because it unsubscribes from the camera of the
    // old one. It also makes a second Initialize leave no handlers behind.
    Disconnect();
    _board = std::move(board);
    _gameController = std::move(gameController);
    _inputController = std::move(inputController);
    _catInstanceId = std::move(catInstanceId);
    Object().SetActive(true);

    // A collider already on the object is kept; the circle is added when there is none.
    if (!(_collider = GetComponent<Collider>())) {
        const auto circle = Object().AddComponent<CircleCollider>();
        circle->SetRadius(CatColliderRadius);
        _collider = circle;
    }
    // Remembered from the first call alone. Read anew each time, the scale would shrink with every
    // Initialize: 1, then 0.85, then 0.7225.
    if (!_defaultLocalScale) _defaultLocalScale = Object().LocalScale();
    Object().SetLocalScale(*_defaultLocalScale * CatScaleMultiplier);
    Dress(catId);
    Connect();
    EnterState(LevelCatState::Idle);
    // Needs the skin and the first animation in place, since it measures the drawn figure. The
    // start position comes last because the activity bounds depend on this reach.
    MeasureReach();
    Object().SetPosition(RandomEdgePosition());
}

void LevelCatController::Dress(int catId) {
    _previewCat->SetSortingOrder(CatSortingOrder);
    if (catId <= 0) return;
    const auto record = CatSpawnLogic::TryFindOwnedCatByInstanceId(_catInstanceId);
    // A cat with no owned record still gets its own skin, with nothing equipped.
    _previewCat->ApplySkin(catId, record ? CatSkinLogic::GetAllEquippedSkinIds(*record) : std::vector<int>());
}

// The input callbacks hold a handle and test it at each call, so one that outlives the cat does
// nothing and leaves the press to others.
void LevelCatController::Connect() {
    if (_inputController) {
        const Handle<LevelCatController> cat = this;
        _inputController->PointerDownInterceptor = [cat](Vec2 at) {
            return cat && cat->HandlePointerDownIntercepted(at);
        };
        _inputController->DragUpdateHandler = [cat](Vec2 at) {
            if (cat) cat->HandleDragUpdate(at);
        };
        _inputController->DragEndHandler = [cat](Vec2 at) {
            if (cat) cat->HandleDragEnd(at);
        };
        _inputController->StandsOnArrow = [cat](const ArrowCore& arrow) { return cat && cat->StandsOn(arrow); };
        _inputController->OnArrowInteractionDetected.Subscribe(this,
                                                               &LevelCatController::HandleArrowInteractionDetected);
    }
    if (_gameController) {
        _gameController->OnLevelClear.Subscribe(this, &LevelCatController::HandleLevelClear);
        _gameController->OnArrowEscaped.Subscribe(this, &LevelCatController::HandleArrowEscaped);
    }
    if (const auto camera = _board ? _board->CameraController() : nullptr)
        camera->OnBoardFitted.Subscribe(this, &LevelCatController::KeepInsideActivityBounds);
}

// Can be called repeatedly: each controller is taken out of its member before it is unhooked, so a
// second call finds none. The closing Interrupt ends a drag and lets go of the arrows.
void LevelCatController::Disconnect() {
    if (const auto input = std::exchange(_inputController, nullptr)) {
        input->PointerDownInterceptor = nullptr;
        input->DragUpdateHandler = input->DragEndHandler = nullptr;
        input->StandsOnArrow = nullptr;
        input->OnArrowInteractionDetected.Unsubscribe(this);
    }
    if (const auto game = std::exchange(_gameController, nullptr)) {
        game->OnLevelClear.Unsubscribe(this);
        game->OnArrowEscaped.Unsubscribe(this);
    }
    if (const auto camera = _board ? _board->CameraController() : nullptr) camera->OnBoardFitted.Unsubscribe(this);
    Interrupt(LevelCatState::Inactive);
}

void LevelCatController::Cleanup() {
    Disconnect();
    _previewCat->Cleanup();
    _catInstanceId.clear();
    Object().SetActive(false);
}

void LevelCatController::PauseActions() {
    // Relies on the order of LevelCatState: states listed before Idle are not paused. Resuming
    // answers to Paused alone, so it cannot wake an inactive cat.
    if (_state >= LevelCatState::Idle) Interrupt(LevelCatState::Paused);
}

void LevelCatController::ResumeActions() {
    if (_state == LevelCatState::Paused) Interrupt(LevelCatState::Idle);
}

// The way to change state from outside the cat's own routine. EnterState by itself would leave a
// drag open and keep the tracked and chased arrows.
void LevelCatController::Interrupt(LevelCatState next) {
    CloseDrag();
    _targetArrow = _pawedArrow = _trackedArrow = _chasedArrow = nullptr;
    EnterState(next);
}

void LevelCatController::Update() {
    if (_drag) {
        // Checked every frame as well as in HandleDragUpdate, so that a finger held still also
        // picks the cat up. The behavior stands still while a drag is open.
        if (HasBeenHeldLongEnough()) ConfirmDrag();
        return;
    }
    // Goes first, so that a reaction it starts replaces the old state before that state can act in
    // this frame.
    CheckTrackedArrowProximity();
    UpdateState();
}

void LevelCatController::LateUpdate() {
    // Where a finger goes for it, in the window's pixels from its top left, for measuring presses from outside.
    if (!Environment::Current().LogsCatPoints || Log::Filter() > LogLevel::Debug || !_inputController) return;
    std::string points;
    for (const Vec2 point : _previewCat->PointsToPress()) {
        const Vec2 at = _inputController->ArrowWorldToScreen(point);
        // Turns a height measured from the bottom into one from the top: on a screen 1000 high,
        // 300 becomes 700.
        points += fmt::format(" {:.0f} {:.0f}", at.x, Screen::Height() - at.y);
    }
    Log::Debug("[LevelCatController] {} drawn at{}", IsPawing() ? "Pawing" : EnumName(_state), points);
}

// Places.

Rect LevelCatController::GetActivityBounds() const {
    if (!_board) return {};
    const Rect around = _board->Bounds().Expanded(ExtraCellsPerAxis / 2 * std::max(_board->GridSpacing(), 0.f));
    const auto camera = _board->CameraController();
    if (!camera || !camera->TargetCamera()) return around;
    // Never where the view does not reach, as the player has panned and zoomed it: the player could neither see it
    // nor pick it up, and a carried cat would be pulled away from the finger. The view is the one that it eases to,
    // as a board first shown whole settles closer: the cat is not left beyond the edge of the view that stays.
    const Rect reach = _drawnReach;
    const Rect view = camera->GetRestingWorldViewRect();
    // Draws the view in by the figure's reach, so that the whole cat fits and not just its origin.
    // A view from -4 to 4 with a reach of -0.5 to 0.5 allows -3.5 to 3.5.
    Rect shown = Rect{view.Min - reach.Min, view.Max - reach.Max}.Intersection(around);
    for (int axis = 0; axis < 2; ++axis) {
        // The limits cross when the view is narrower than the figure or lies away from the board.
        // That axis then shrinks to the middle of the view, which keeps minimum and maximum in
        // order for clamping and random picks.
        if (shown.Min[axis] <= shown.Max[axis]) continue;
        shown.Min[axis] = shown.Max[axis] = view.Center()[axis];
    }
    return shown;
}

void LevelCatController::MeasureReach() {
    const auto body = _previewCat ? _previewCat->Animation() : nullptr;
    // Carried, it is turned and grown; its reach is the one it has on its feet.
    if (!body || _drag) return;
    const Rect drawn = body->Bounds();
    if (drawn.IsEmpty()) return;
    // Room for the poses it has not shown yet: a stretch, a jump, a back turned.
    const Rect reach = Rect{drawn.Min - Position(), drawn.Max - Position()}.Expanded(PoseReachMargin * drawn.Size().y);
    // A union, so a smaller pose does not narrow the reach again and the bounds do not pulse with
    // the animation.
    _drawnReach = _drawnReach.Union(reach);
}

// Runs when the camera has fitted the board. The target is clamped along with the position, or a
// cat under way would walk straight out again.
void LevelCatController::KeepInsideActivityBounds() {
    if (_drag) return;
    MeasureReach();
    Object().SetPosition(ClampToActivityBounds(Position()));
    _targetPosition = ClampToActivityBounds(_targetPosition);
}

Vec2 LevelCatController::RandomActivityPosition() const {
    const Rect area = GetActivityBounds();
    return {Random::Shared().Range(area.Min.x, area.Max.x), Random::Shared().Range(area.Min.y, area.Max.y)};
}

Vec2 LevelCatController::RandomEdgePosition() const {
    const Rect area = GetActivityBounds();
    const Vec2 inside = RandomActivityPosition();
    // One random point is moved onto each of the four sides and one result is picked, so a short
    // side is as likely as a long one.
    const Vec2 edges[] = {
        {inside.x, area.Max.y}, {inside.x, area.Min.y}, {area.Min.x, inside.y}, {area.Max.x, inside.y}};
    return Random::Shared().Pick(edges);
}

Vec2 LevelCatController::ClampToActivityBounds(Vec2 point) const {
    const Rect area = GetActivityBounds();
    // With no board there is no area to keep to, and the point comes back unchanged.
    return _board ? glm::clamp(point, area.Min, area.Max) : point;
}

// Arrows.

void LevelCatController::HandleArrowInteractionDetected(Handle<ArrowCore> arrow) {
    // One arrow is followed at a time; a newer one takes its place.
    if (_state != LevelCatState::Paused) _trackedArrow = std::move(arrow);
}

void LevelCatController::CheckTrackedArrowProximity() {
    if (!_trackedArrow) return;
    if (_trackedArrow->State() != ArrowState::Moving) {
        // During a reaction the arrow stays tracked but does not restart it. If it is still moving
        // within reach afterwards, the cat reacts again.
        _trackedArrow = nullptr;
    } else if (_state != LevelCatState::TouchReaction &&
               glm::distance(Position(), _trackedArrow->CurrentHeadPoint()) <= ArrowHitRadius) {
        _trackedArrow = nullptr;
        PlayRandomTouchMeowSfx();
        EnterState(LevelCatState::TouchReaction);
    }
}

void LevelCatController::HandleArrowEscaped(Handle<ArrowCore> arrow) {
    // These comparisons also depend on the enum's order: states before Idle, and LevelClear with
    // those after it, ignore the escape. So does a cat that is being held.
    const bool isBusy = _state < LevelCatState::Idle || _state == LevelCatState::TouchingArrow ||
                        _state >= LevelCatState::LevelClear || _drag;
    if (isBusy || !arrow || glm::distance(Position(), arrow->CurrentHeadPoint()) > EscapePerceptionRadius) return;
    if (!Random::Shared().Chance(ChaseEscapedArrowChance)) return;
    // Must be set before EnterState, which picks the running clip and its direction from it.
    _targetPosition = ClampToActivityBounds(arrow->CurrentHeadPoint());
    _chasedArrow = std::move(arrow);
    EnterState(LevelCatState::ChasingEscapedArrow);
}

void LevelCatController::HandleLevelClear() {
    // Goes through Interrupt, so a cat that is being carried is let go and gets its own turn and
    // scale back.
    Interrupt(LevelCatState::LevelClear);
}

// Fingers.

void LevelCatController::FitColliderToFigure() {
    const auto box = GetComponent<BoxCollider>();
    const auto body = _previewCat ? _previewCat->Animation() : nullptr;
    if (!box || !body) return;
    const Rect drawn = body->Bounds();
    if (drawn.IsEmpty()) return;
    const Vec2 a = Object().InverseTransformPoint(drawn.Min), b = Object().InverseTransformPoint(drawn.Max);
    box->SetOffset((a + b) / 2.f);
    // Mirroring or turning can swap the two corners in local space, so the size needs absolute
    // values.
    box->SetSize(glm::abs(b - a));
}

bool LevelCatController::HandlePointerDownIntercepted(Vec2 worldPoint) {
    if (_state < LevelCatState::Idle) return false;
    FitColliderToFigure();
    // The cheap test of the collider goes first; the walk through the pictures follows for presses
    // inside it.
    const bool isTaken = _collider->Contains(worldPoint) && IsFigureUnder(worldPoint);
    if (Log::Filter() <= LogLevel::Debug) {
        const Rect drawn = _previewCat->Animation()->Bounds();
        Log::Debug("[LevelCatController] pressed at {:.2f} {:.2f}, {}, its figure at {:.2f} {:.2f} to {:.2f} {:.2f}",
                   worldPoint.x, worldPoint.y, isTaken ? "taken" : "missed", drawn.Min.x, drawn.Min.y, drawn.Max.x,
                   drawn.Max.y);
    }
    if (!isTaken) return false;
    PlayRandomTouchMeowSfx();
    // The grip is the finger's offset from the cat: pressed at (3, 2) with the cat at (2.5, 1), it
    // is (0.5, 1). Subtracting it later keeps the cat from jumping to the finger. Unscaled time
    // makes the hold independent of the game's speed.
    _drag =
        Drag{Time::UnscaledNow(), Position(), worldPoint - Position(), Object().LocalRotation(), Object().LocalScale()};
    return true;
}

bool LevelCatController::IsFigureUnder(Vec2 worldPoint) const {
    // The box round the figure also takes in the bare corners beside its tail, ears and paws. Where an arrow shows
    // under the finger, the press is the cat's only on one of its pictures; its thin tail and the shadow on the ground
    // leave the arrow beneath them in plain view.
    const bool isArrowUnder = _inputController && _inputController->FindBestArrowForClick(worldPoint);
    return !isArrowUnder || IsFigureDrawnAt(worldPoint);
}

bool LevelCatController::StandsOn(const ArrowCore& arrow) const {
    // One occupied point is enough, but it must lie both in the collider and on a drawn picture.
    return _collider && std::ranges::any_of(arrow.OccupiedPoints(), [this](Vec2 point) {
               return _collider->Contains(point) && IsFigureDrawnAt(point);
           });
}

bool LevelCatController::IsFigureDrawnAt(Vec2 worldPoint) const {
    const auto body = _previewCat ? _previewCat->Animation() : nullptr;
    // With no skeleton to ask, the answer is yes and the collider alone decides.
    if (!body || !body->Skeleton()) return true;
    const Skeleton& skeleton = *body->Skeleton();
    const SkeletonData& data = skeleton.Data();
    const Vec2 local = body->Object().InverseTransformPoint(worldPoint);
    for (int slot = 0; slot < static_cast<int>(data.Slots.size()); ++slot) {
        if (data.Slots[slot].Name == "tail" || data.Slots[slot].Name == "body_shadow") continue;
        for (const Skeleton::Picture& picture : skeleton.PicturesOf(slot)) {
            const Sprite* sprite = data.Sprites[picture.Sprite].get();
            // Also guards the division by the sprite's size below.
            if (!sprite || sprite->Size.x <= 0 || sprite->Size.y <= 0) continue;
            // Takes the point back through bone and placement into the picture's own space, so
            // turned and scaled parts are tested as they are drawn.
            const Vec2 art = (skeleton.BoneToLocal(data.Slots[slot].Bone) * picture.Placement).Inverse() * local;
            // Gives the place within the picture as a fraction, with y running downward. For a 2
            // by 4 sprite with its pivot at (0.5, 0.5), the point (0.5, 1) becomes (0.75, 0.25),
            // which is inside.
            const Vec2 fraction = art / Vec2(sprite->Size.x, -sprite->Size.y) + sprite->Pivot;
            if (glm::all(glm::greaterThanEqual(fraction, Vec2(0))) && glm::all(glm::lessThanEqual(fraction, Vec2(1))))
                return true;
        }
    }
    return false;
}

void LevelCatController::HandleDragUpdate(Vec2 worldPoint) {
    if (!_drag) return;
    const Vec2 point = ClampToActivityBounds(worldPoint - _drag->Grip);
    // The lift is for show: distance and landing place are worked out from the point without it.
    Object().SetPosition(point + Vec2(0, _dragPivotYOffset));
    if (glm::distance(point, _drag->StartPosition) >= DragTapDistanceThreshold || HasBeenHeldLongEnough())
        ConfirmDrag();
}

void LevelCatController::HandleDragEnd(Vec2 worldPoint) {
    if (!_drag) return;
    const Vec2 start = _drag->StartPosition;
    const Vec2 point = ClampToActivityBounds(worldPoint - _drag->Grip);
    // Moved by 0.2 it is a tap, however long it was held, and the cat goes back to where it was.
    // Moved by 0.5 it is set down there and idles.
    const bool isTap = glm::distance(point, start) < DragTapDistanceThreshold;
    CloseDrag();
    Object().SetPosition(isTap ? start : point);
    if (!isTap) {
        EnterState(LevelCatState::Idle);
    } else if (_state != LevelCatState::TouchReaction) {
        EnterState(LevelCatState::TouchReaction);
    }
}

bool LevelCatController::HasBeenHeldLongEnough() const {
    // Reads the open drag without a check, so callers must make sure there is one.
    return Time::UnscaledNow() - _drag->StartTime >= DragHoldTimeThreshold;
}

void LevelCatController::ConfirmDrag() {
    // Called on every update past a threshold; the flag lets the pose and scale be set once per
    // drag.
    if (std::exchange(_drag->IsConfirmed, true)) return;
    Log::Debug("[LevelCatController] carried");
    PlayBody(AnimStruggle, true);
    SetMirrored(false);
    Object().SetLocalRotation(_dragRotationEuler);
    // Worked out from the scale saved at the press. The floor keeps a multiplier of 0 from
    // shrinking the cat to nothing.
    Object().SetLocalScale(_drag->RestScale * std::max(_dragScaleMultiplier, 0.01f));
}

// Restores turn and scale but not the position, which is left to the caller. Without an open drag
// it does nothing, so Interrupt can call it freely.
void LevelCatController::CloseDrag() {
    const std::optional<Drag> drag = std::exchange(_drag, std::nullopt);
    if (!drag) return;
    Object().SetLocalRotation(drag->RestRotation);
    Object().SetLocalScale(drag->RestScale);
}

// The figure.

void LevelCatController::PlayBody(std::string_view animation, bool loop) {
    // Replaces the clip on the body track; the face goes on as it was until PlayFace is called.
    _previewCat->Animation()->State()->SetAnimation(BodyTrack, animation, loop);
}

void LevelCatController::PlayFace(std::string_view animation) {
    _previewCat->Animation()->State()->SetAnimation(FaceTrack, animation, true);
}

void LevelCatController::SetMirrored(bool isMirrored) {
    _previewCat->SetFlipX(isMirrored);
}

}  // namespace qm
