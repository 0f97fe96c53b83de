// The puzzle's boards, and playing them with real taps.

#include <map>
#include <optional>
#include <string>

#include "core/json/Json.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/input/Input.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Display.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionFactory.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "puzzle/generator/ArrowLevelQualityGate.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

/// Also when the script has booted less than the whole game.
void EnsureTables(Driver& driver) {
    driver.Tick();
    if (!GameDataContainer::LevelTypesByIndex().Contains(LevelDifficultyPolicy::ManagedLevelType))
        GameDataContainer::Initialize();
}

ArrowSessionRef MakeLevel(int level) {
    const bool isHandMade = LevelDifficultyPolicy::HasLevelOverride(level);
    const ArrowSessionParams params{
        .DifficultyIndex = isHandMade ? 0 : LevelDifficultyPolicy::ResolveDifficultyForLevel(level),
        .LevelTypeIndex = LevelDifficultyPolicy::ManagedLevelType,
        .Seed = Random::Shared().Next()};
    ArrowSessionRef session = ArrowSessionFactory::Create(params, level);
    if (!session) throw ScriptError(fmt::format("level {} has no board", level));
    return session;
}

void PrintBoards(Driver& driver, const Arguments& arguments) {
    EnsureTables(driver);
    for (int level = arguments.Integer(0); level <= arguments.Integer(1); ++level) {
        const ArrowSessionRef session = MakeLevel(level);
        const ArrowGeneratorResult& board = session->GeneratedResult();
        Json arrows = Json::Array();
        for (const ArrowPoints& arrow : board.Arrows) {
            Json cells = Json::Array();
            for (const Vec2Int cell : arrow) cells.Add(Json::Array({cell.x, cell.y}));
            arrows.Add(std::move(cells));
        }
        const bool isAccepted = ArrowLevelQualityGate::Evaluate(board, session->DifficultyType()).IsAccepted;
        Script::Print(Json::Object({{"level", level},
                                    {"width", board.GridSizeX},
                                    {"height", board.GridSizeY},
                                    {"accepted", isAccepted},
                                    {"arrows", std::move(arrows)}}));
    }
}
QM_COMMAND("boards", "FROM TO: print a fresh board for each of those levels", PrintBoards);

Finding AreClearable(Driver& driver, const Arguments& arguments) {
    EnsureTables(driver);
    for (int level = arguments.Integer(0); level <= arguments.Integer(1); ++level) {
        const std::vector<ArrowPoints> arrows = MakeLevel(level)->GeneratedResult().Arrows;
        const auto order = ArrowLevelGenerator::ClearingOrder(ArrowLevelGenerator::BuildDependencyGraph(arrows));
        if (order.size() != arrows.size())
            return {false, fmt::format("level {} has arrows that can never leave", level)};
    }
    return true;
}
QM_CONDITION("clearable", "FROM TO: a fresh board of each of those levels can be cleared", AreClearable);

/// The puzzle on screen, as a player with a finger meets it.
class Table {
public:
    explicit Table(Driver& driver) : _driver(driver) {
        driver.WaitFor("a puzzle", [this] {
            _scene = ArrowScene::Find();
            return _scene.GameController && _scene.GameController->Session();
        });
        _session = _scene.GameController->Session();
    }

    const ArrowGameSession& Session() const { return *_session; }

    /// Waits for an arrow that is free, or for one that is blocked and has not failed yet, and taps it; not once the
    /// level is over, which a miss just before may have brought about.
    void Launch(bool isFree) {
        Handle<ArrowCore> arrow;
        _driver.WaitFor(isFree ? "a free arrow" : "a blocked arrow that has not failed", [&] {
            return _session->IsCleared() || _session->IsGameOver() || (IsAtRest() && (arrow = Choose(isFree)));
        });
        if (!arrow) return;
        // The cell aimed at after a miss may lie outside the view, where the tap would land on a button instead.
        const Vec2 aim = PointToTap(*arrow);
        BringIntoView(aim);
        Gestures::Tap(_driver, _scene.Input->ArrowWorldToScreen(aim));
        const bool hasMoved = !arrow || arrow->State() != ArrowState::Idle;
        _missedTaps = hasMoved ? 0 : _missedTaps + 1;
        if (_missedTaps > MaxMissedTaps) throw ScriptError("taps do not reach the arrows");
        if (!hasMoved) _driver.Run(0.5f);
        if (!isFree) _driver.WaitFor("the bump", [&] { return !arrow || arrow->State() != ArrowState::Moving; });
    }

    /// Once, wherever the camera stands and whatever moves: false when there is no such arrow.
    bool TapOnce(bool isFree) {
        const Handle<ArrowCore> arrow = Choose(isFree);
        if (!arrow) return false;
        Gestures::Tap(_driver, _scene.Input->ArrowWorldToScreen(arrow->OccupiedPoints().front()));
        return true;
    }

    /// Taps a free arrow and, so many seconds later while it may still be on its way out, the arrow that only it held
    /// back. False when no such pair is in view; fails when the second arrow costs a life.
    bool LaunchInTurn(float seconds) {
        _driver.WaitFor("the arrows at rest", [&] { return _session->IsCleared() || IsAtRest(); });
        auto pair = ChooseInTurn(true);
        // A pair whose head lies under a mark at the view's edge is brought nearer the middle first.
        if (const auto near = pair ? std::nullopt : ChooseInTurn(false)) {
            const Vec2 middle = (near->first->CurrentHeadPoint() + near->second->CurrentHeadPoint()) * 0.5f;
            const auto focus = _scene.CameraController->PlayFocusOnWorldPositionAsync(middle, 0.1f);
            _driver.WaitFor("the camera", [&] { return focus.IsDone(); });
            pair = ChooseInTurn(true);
        }
        if (!pair) return false;
        const auto [first, second] = *pair;
        Gestures::Tap(_driver, _scene.Input->ArrowWorldToScreen(first->CurrentHeadPoint()));
        if (first && first->State() == ArrowState::Idle) throw ScriptError("the tap did not reach the free arrow");
        _driver.Run(seconds);
        const int lives = _session->RemainingLife();
        Gestures::Tap(_driver, _scene.Input->ArrowWorldToScreen(second->CurrentHeadPoint()));
        if (second && second->State() == ArrowState::Idle)
            throw ScriptError("the tap did not reach the arrow held back");
        _driver.WaitFor("the arrow held back to leave or bump", [&] {
            return !second || second->State() != ArrowState::Moving || _session->RemainingLife() < lives;
        });
        if (_session->RemainingLife() < lives) throw ScriptError("the arrow held back cost a life");
        return true;
    }

    /// As a player sees it: the board hears a finger, the look at a hard level's whole board, which a tap only ends,
    /// is over, and no arrow is still growing in or on its way.
    bool IsAtRest() const {
        if (!_scene.Input || !_scene.Input->IsInputEnabled()) return false;
        if (_scene.CameraController && _scene.CameraController->IsPlayingEntryZoomOutIntro()) return false;
        const auto window =
            UIManager::HasInstance() ? UIManager::Instance()->GetWindow<PlayArrowCoreWindow>() : nullptr;
        if (window && window->IsVisible() && !window->IsHearingBoard()) return false;
        return std::ranges::all_of(_scene.GameController->SpawnedArrows(), [this](const auto& arrow) {
            return !arrow || arrow->CanProcessClickInput() || _session->RemovedArrowIds().contains(arrow->ArrowId());
        });
    }

private:
    /// An intro, a tutorial or the cat may take a few.
    static constexpr int MaxMissedTaps = 30;

    Handle<ArrowCore> Choose(bool isFree) const {
        for (const auto& arrow : _scene.GameController->SpawnedArrows()) {
            if (!arrow || !arrow->CanProcessClickInput() || arrow->WouldEscape() != isFree) continue;
            if (isFree || !_scene.GameController->IsFailedArrow(*arrow)) return arrow;
        }
        return nullptr;
    }

    /// A free arrow and one that only it blocks, both in view, and if `isReachable` where a finger reaches them.
    std::optional<std::pair<Handle<ArrowCore>, Handle<ArrowCore>>> ChooseInTurn(bool isReachable) const {
        const ArrowDependencyGraph graph =
            ArrowLevelGenerator::BuildDependencyGraph(_session->GeneratedResult().Arrows);
        std::map<int, Handle<ArrowCore>> live;
        for (const auto& arrow : _scene.GameController->SpawnedArrows()) {
            if (arrow && !_session->RemovedArrowIds().contains(arrow->ArrowId())) live[arrow->ArrowId()] = arrow;
        }
        const auto isInView = [&](const ArrowCore& arrow) {
            const Vec2 head = _scene.Input->ArrowWorldToScreen(arrow.CurrentHeadPoint());
            return _scene.Input->IsInsideGameView(head) && !(isReachable && _scene.Input->MarkOverBoardAt(head));
        };
        const auto blocks = [&](int holder, int arrow) {
            return std::ranges::find(graph[holder], arrow) != graph[holder].end();
        };
        for (const auto& [id, first] : live) {
            if (!first->WouldEscape() || !isInView(*first)) continue;
            for (const int held : graph[id]) {
                const auto second = live.find(held);
                if (second == live.end() || !isInView(*second->second)) continue;
                const auto isOtherHolder = [&](const auto& other) {
                    return other.first != id && blocks(other.first, held);
                };
                if (std::ranges::none_of(live, isOtherHolder)) return std::pair(first, second->second);
            }
        }
        return std::nullopt;
    }

    /// The head, and after a miss the next cell along.
    Vec2 PointToTap(const ArrowCore& arrow) const {
        return arrow.OccupiedPoints()[_missedTaps % arrow.OccupiedPoints().size()];
    }

    /// Out of the view, or under a mark at its edge that would catch the finger, it is brought to the middle.
    void BringIntoView(Vec2 point) {
        const Vec2 screen = _scene.Input->ArrowWorldToScreen(point);
        if (_scene.Input->IsInsideGameView(screen) && !_scene.Input->MarkOverBoardAt(screen)) return;
        const auto focus = _scene.CameraController->PlayFocusOnWorldPositionAsync(point, 0.1f);
        _driver.WaitFor("the camera", [&] { return focus.IsDone(); });
    }

    Driver& _driver;
    ArrowScene _scene;
    ArrowSessionRef _session;
    int _missedTaps = 0;
};

/// Each level's board as `solve` first met it, for the curve of a playthrough.
struct BoardMet {
    int Arrows = 0;
    bool IsHard = false;
};

std::map<int, BoardMet>& BoardsMet() {
    static std::map<int, BoardMet> byLevel;
    return byLevel;
}

void Solve(Driver& driver, const Arguments& arguments) {
    Table table(driver);
    if (FindCurrentSave() && table.Session().IsLevel())
        BoardsMet().emplace(CurrentSave().Level(),
                            BoardMet{static_cast<int>(table.Session().GeneratedResult().Arrows.size()),
                                     table.Session().DifficultyType() == DifficultyType::Hard});
    const int left = arguments.Count() > 0 ? table.Session().RemainingArrowCount() - arguments.Integer(0) : 0;
    while (table.Session().RemainingArrowCount() > std::max(left, 0) && !table.Session().IsGameOver()) {
        table.Launch(true);
    }
}
QM_COMMAND("solve", "[COUNT]: tap free arrows until the level is cleared or lost, or until that many have left", Solve);

Finding ClimbsGently(Driver&, const Arguments& arguments) {
    const float ratio = arguments.Number(0);
    const auto& boards = BoardsMet();
    std::string curve;
    for (const auto& [level, board] : boards)
        curve += fmt::format(" {}:{}{}", level, board.Arrows, board.IsHard ? "!" : "");
    Script::Print(Json::Object({{"boards met", curve}}));
    for (const auto& [level, board] : boards) {
        const auto before = boards.find(level - 1);
        if (before == boards.end()) continue;
        if (static_cast<float>(board.Arrows) > ratio * static_cast<float>(before->second.Arrows))
            return {false, fmt::format("level {} has {} arrows after {}", level, board.Arrows, before->second.Arrows)};
        if (board.IsHard == before->second.IsHard) continue;
        const int hard = board.IsHard ? level : level - 1, other = board.IsHard ? level - 1 : level;
        if (boards.at(hard).Arrows <= boards.at(other).Arrows)
            return {false, fmt::format("Hard level {} has {} arrows, level {} {}", hard, boards.at(hard).Arrows, other,
                                       boards.at(other).Arrows)};
    }
    return true;
}
QM_CONDITION(
    "climbs-gently",
    "RATIO: no board that `solve` met has more than RATIO times the arrows of the one before, and each Hard one "
    "has more than those beside it",
    ClimbsGently);

void Lose(Driver& driver, const Arguments& arguments) {
    Table table(driver);
    const int left = arguments.Count() > 0 ? table.Session().RemainingLife() - arguments.Integer(0) : 0;
    while (table.Session().RemainingLife() > std::max(left, 0)) {
        if (table.Session().IsCleared()) throw ScriptError("the level is already won");
        table.Launch(false);
    }
}
QM_COMMAND("lose", "[COUNT]: tap blocked arrows until no life is left, or until that many are lost", Lose);

void TapArrow(Driver& driver, const Arguments& arguments) {
    const std::string& kind = arguments.Text(0);
    if (kind != "free" && kind != "blocked") throw ScriptError("free or blocked");
    if (!Table(driver).TapOnce(kind == "free")) throw ScriptError(fmt::format("no {} arrow is on the board", kind));
}
QM_COMMAND("tap-arrow", "free|blocked: tap the head of such an arrow once, at once, wherever the board stands",
           TapArrow);

Finding HasLives(Driver&, const Arguments& arguments) {
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.GameController || !scene.GameController->Session()) throw ScriptError("no level is on screen");
    const int lives = scene.GameController->Session()->RemainingLife();
    return {lives == arguments.Integer(0), fmt::format("{} are left", lives)};
}
QM_CONDITION("lives", "COUNT: the level on screen has so many lives left", HasLives);

Finding HasArrowsGone(Driver&, const Arguments& arguments) {
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.GameController || !scene.GameController->Session()) throw ScriptError("no level is on screen");
    const size_t gone = scene.GameController->Session()->RemovedArrowIds().size();
    return {gone == static_cast<size_t>(arguments.Integer(0)), fmt::format("{} have left", gone)};
}
QM_CONDITION("arrows-gone", "COUNT: so many arrows of the level on screen have left it", HasArrowsGone);

void TapInTurn(Driver& driver, const Arguments& arguments) {
    Table table(driver);
    const int count = arguments.Count() > 1 ? arguments.Integer(1) : 1;
    for (int done = 0; done < count; ++done) {
        if (!table.LaunchInTurn(arguments.Number(0)))
            throw ScriptError(fmt::format("after {}, no free arrow in view is all that holds back another", done));
    }
}
QM_COMMAND("tap-in-turn",
           "SECONDS [COUNT]: tap a free arrow, and so long after, while it may still be leaving, one that only it held "
           "back; fails if that costs a life; so many times",
           TapInTurn);

void ShowBoard(Driver& driver, const Arguments& arguments) {
    EnsureTables(driver);
    const int difficulty = arguments.Integer(0);
    if (!ArrowSessionManager::EnterLevel(difficulty, LevelDifficultyPolicy::ManagedLevelType, "shown"))
        throw ScriptError("there is no board of that difficulty");
    Table{driver};
}
QM_COMMAND("show-board", "DIFFICULTY: play a board without its window; 0 is the player's hand-made level", ShowBoard);

/// Where the board's grid stands on the screen, in pixels.
Rect BoardOnScreen() {
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.Board || !scene.Input) throw ScriptError("no board is shown");
    const Rect& board = scene.Board->Bounds();
    const Vec2 a = scene.Input->ArrowWorldToScreen(board.Min), b = scene.Input->ArrowWorldToScreen(board.Max);
    return {glm::min(a, b), glm::max(a, b)};
}

std::optional<Rect>& NotedBoard() {
    static std::optional<Rect> noted;
    return noted;
}

std::string Describe(const Rect& rect) {
    return fmt::format("({:.1f} {:.1f})-({:.1f} {:.1f})", rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y);
}

void NoteBoard(Driver& driver, const Arguments&) {
    driver.Tick();
    NotedBoard() = BoardOnScreen();
    Script::Print(Json::Object({{"board on screen", Describe(*NotedBoard())}}));
}
QM_COMMAND("note-board", ": remember where the board's grid stands on the screen, for 'board-unmoved'", NoteBoard);

Finding IsBoardUnmoved(Driver&, const Arguments& arguments) {
    if (!NotedBoard()) throw ScriptError("no 'note-board' came before");
    const float tolerance = arguments.Count() > 0 ? arguments.Number(0) : 1;
    const Rect now = BoardOnScreen();
    const bool holds = glm::all(glm::lessThanEqual(glm::abs(now.Min - NotedBoard()->Min), Vec2(tolerance))) &&
                       glm::all(glm::lessThanEqual(glm::abs(now.Max - NotedBoard()->Max), Vec2(tolerance)));
    return {holds, fmt::format("the board stands at {}, noted at {}", Describe(now), Describe(*NotedBoard()))};
}
Finding IsBoardCameraAtRest(Driver&, const Arguments&) {
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.CameraController) throw ScriptError("no board is shown");
    return {scene.CameraController->HasReachedTarget(), "it is still on its way"};
}

/// Whether the picture shows the arrow's own colour near a point of the screen: a little to each side of the stitches
/// that run down its middle.
bool ShowsColourNear(const Bitmap& picture, Vec2 at, float pixelsPerCell, Color colour) {
    constexpr int Tolerance = 48;
    const Color32 wanted = colour.ToBytes();
    for (const Vec2 side : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
        const Vec2Int pixel = glm::round(at + side * 0.12f * pixelsPerCell);
        if (pixel.x < 0 || pixel.y < 0 || pixel.x >= picture.Width() || pixel.y >= picture.Height()) continue;
        const Color32 seen = picture.At(pixel.x, pixel.y);
        if (std::abs(seen.R - wanted.R) <= Tolerance && std::abs(seen.G - wanted.G) <= Tolerance &&
            std::abs(seen.B - wanted.B) <= Tolerance)
            return true;
    }
    return false;
}

/// Each cell of an arrow in view that a press may send, at the point of the screen where a press picks it, is drawn in
/// that arrow's colour on the picture that the player sees.
Finding AreArrowsDrawnWherePicked(Driver& driver, const Arguments&) {
    driver.Tick();
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.Board || !scene.Input || !scene.GameController) throw ScriptError("no board is shown");
    const Bitmap picture = Display::Capture();
    const ArrowInputController& input = *scene.Input;
    const float cell =
        glm::distance(input.ArrowWorldToScreen(Vec2(0)), input.ArrowWorldToScreen(Vec2(scene.Board->GridSpacing(), 0)));
    const ArrowSessionRef& session = scene.GameController->Session();
    int cells = 0, drawn = 0;
    std::string missed;
    for (const auto& arrow : scene.GameController->SpawnedArrows()) {
        if (!arrow || !arrow->CanProcessClickInput()) continue;
        if (session && session->RemovedArrowIds().contains(arrow->ArrowId())) continue;
        for (const Vec2 point : arrow->OccupiedPoints()) {
            const Vec2 at = input.ArrowWorldToScreen(point);
            // Clear of the frame's edges, where the tabs and marks of a board that runs on are drawn over it.
            if (!input.IsInsideGameView(at - Vec2(cell)) || !input.IsInsideGameView(at + Vec2(cell))) continue;
            ++cells;
            if (ShowsColourNear(picture, at, cell, arrow->GetVisualColor())) {
                ++drawn;
            } else if (missed.size() < 200) {
                missed += fmt::format(" ({:.0f} {:.0f})", at.x, at.y);
            }
        }
    }
    if (cells == 0) throw ScriptError("no arrow is in view");
    // A few cells lie under the cat, a heart's flight or the hint's glow.
    return {drawn >= cells * 9 / 10,
            fmt::format("{} of {} cells show their arrow where a press picks it; not at{}", drawn, cells, missed)};
}
QM_CONDITION("arrows-drawn-where-picked",
             "each cell of an arrow in view that a press may send shows that arrow at the point where a press picks it",
             AreArrowsDrawnWherePicked);

QM_CONDITION("board-camera-at-rest", "the board's camera has come to where it was going, its settle over",
             IsBoardCameraAtRest);

QM_CONDITION("board-unmoved",
             "[PIXELS]: the board's grid stands where 'note-board' saw it, to within 1 pixel or so many",
             IsBoardUnmoved);

LevelCatController& BoardCat() {
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.LevelCat || scene.LevelCat->State() == LevelCatState::Inactive)
        throw ScriptError("no cat is on the board");
    return *scene.LevelCat;
}

/// Where a player would put a finger on the board cat's figure, in the world: near the top of its head, in the middle
/// of its body, near the end of its front leg. Each is a point of the picture that its slot shows, as a fraction of it
/// from its bottom left.
Vec2 PointOnBoardCat(const std::string& part) {
    WorldCatSpine& figure = *BoardCat().Figure();
    const auto on = [&](std::string_view slotName, Vec2 fraction) {
        if (const auto point = figure.PointOnPicture(slotName, fraction)) return *point;
        throw ScriptError(fmt::format("the cat shows nothing in '{}'", slotName));
    };
    if (part == "head") return on("ear_left", {0.5f, 0.5f});
    if (part == "middle") return on("body", {0.5f, 0.5f});
    if (part == "feet") return on("leg_hind", {0.5f, 0.1f});
    throw ScriptError("head, middle or feet");
}

Finding IsBoardCat(Driver&, const Arguments& arguments) {
    const LevelCatController& cat = BoardCat();
    const LevelCatState state = cat.State();
    const std::string& wanted = arguments.Text(0);
    const Finding seen{false, fmt::format("it is {}{}", EnumName(state), cat.IsPawing() ? ", pawing" : "")};
    if (wanted == "sitting") return {state == LevelCatState::Idle, seen.Seen};
    if (wanted == "pawing") return {cat.IsPawing(), seen.Seen};
    if (wanted == "walking") {
        const bool isOnItsWay = state == LevelCatState::Walking || state == LevelCatState::Running ||
                                (state == LevelCatState::TouchingArrow && !cat.IsPawing());
        return {isOnItsWay, seen.Seen};
    }
    return {EnumName(state) == wanted, seen.Seen};
}
QM_CONDITION("board-cat",
             "sitting|walking|pawing|STATE: the cat on the board sits, is on its way somewhere, has its paw out at an "
             "arrow, or is in that state, as TouchReaction",
             IsBoardCat);

/// A point of a blocked arrow at rest that shows inside the box round the board cat's figure, yet a little way off
/// every picture of the figure but its tail and shadow: in a bare corner beside its tail, ears or paws.
std::optional<Vec2> PointBesideBoardCat(const ArrowScene& scene) {
    // As far as the cat may move between this frame and the press.
    constexpr float Margin = 0.15f;
    const LevelCatController& cat = BoardCat();
    const Rect box = cat.Figure()->Animation()->Bounds().Expanded(-Margin);
    const auto isClearOfFigure = [&](Vec2 point) {
        for (const Vec2 step : {Vec2(0, 0), Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
            if (cat.IsFigureDrawnAt(point + step * Margin)) return false;
        }
        return true;
    };
    for (const auto& arrow : scene.GameController->SpawnedArrows()) {
        if (!arrow || !arrow->CanProcessClickInput() || arrow->WouldEscape() ||
            scene.GameController->IsFailedArrow(*arrow))
            continue;
        const auto& corners = arrow->OccupiedPoints();
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            for (int step = 0; step < 8; ++step) {
                const Vec2 point = Lerp(corners[i], corners[i + 1], step / 8.f);
                if (box.Contains(point) && scene.Input->FindBestArrowForClick(point) == arrow && isClearOfFigure(point))
                    return point;
            }
        }
    }
    return std::nullopt;
}

void TapBesideBoardCat(Driver& driver, const Arguments& arguments) {
    const Table table(driver);
    const ArrowScene scene = ArrowScene::Find();
    if (!scene.Input || !scene.CameraController) throw ScriptError("no board is shown");
    // The point is found in the world, so the view must stand still until the finger comes down.
    const auto isSteady = [&] { return table.IsAtRest() && scene.CameraController->HasReachedTarget(); };
    std::optional<Vec2> point;
    driver.WaitFor("a blocked arrow showing beside the board cat, on a board at rest",
                   [&] { return isSteady() && (point = PointBesideBoardCat(scene)).has_value(); });
    Script::Print(Json::Object({{"pressed beside the cat", fmt::format("({:.2f} {:.2f})", point->x, point->y)}}));
    Gestures::Tap(driver, scene.Input->ArrowWorldToScreen(*point), arguments.Count() > 0 ? arguments.Number(0) : 0);
}
QM_COMMAND("tap-beside-board-cat",
           "[SECONDS held]: press a blocked arrow where it shows inside the box round the board cat's figure but off "
           "the figure, as beside its tail; waits for one, on a board that hears a finger and stands still",
           TapBesideBoardCat);

void CarryBoardCat(Driver& driver, const Arguments& arguments) {
    const ArrowScene scene = ArrowScene::Find();
    LevelCatController& cat = BoardCat();
    const Vec2 grip = PointOnBoardCat(arguments.Text(0));
    const Vec2 from = scene.Input->ArrowWorldToScreen(grip);
    const Rect drawn = cat.Figure()->Animation()->Bounds();
    Script::Print(
        Json::Object({{"pressed", fmt::format("{} at ({:.2f} {:.2f}) of the figure's ({:.2f} {:.2f})-({:.2f} {:.2f})",
                                              arguments.Text(0), grip.x, grip.y, drawn.Min.x, drawn.Min.y, drawn.Max.x,
                                              drawn.Max.y)}}));
    const Vec2 start = cat.Object().Position();
    Vec2 by;
    if (arguments.Count() > 1) {
        constexpr Vec2 Ways[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        by = Ways[arguments.Choice(1, {"up", "down", "left", "right"})] * arguments.Number(2) *
             scene.Board->GridSpacing();
    } else {
        // Two cells toward the middle of the board, where it may always go.
        const Vec2 way = scene.Board->Bounds().Center() - start;
        by = SqrLength(way) > 0.01f ? Normalized(way) * 2.f : Vec2(0, 2);
    }
    const Rect view0 = scene.CameraController->TargetCamera()->WorldRect();
    // How far its figure reaches from its feet, to either side as it may turn and below and above it,
    // with room for other poses.
    const Vec2 spread = Vec2(drawn.Max) - start, back = start - Vec2(drawn.Min);
    const float room = 0.25f * drawn.Size().y + 0.3f;
    const Vec2 reach(std::max(spread.x, back.x) + room, std::max(back.y, 0.f) + room);
    const float top = spread.y + room;
    // Where its feet belong with the finger at that point of the world, when they may go there: on the board or
    // five cells round it, and far enough inside the view as it is shown now for the whole cat to show.
    const auto wanted = [&](Vec2 finger) -> std::optional<Vec2> {
        const Vec2 feet = start + finger - grip;
        const Rect around = scene.Board->Bounds().Expanded(5 * scene.Board->GridSpacing());
        const Rect shown{view0.Min + reach, view0.Max - Vec2(reach.x, top)};
        if (!around.Contains(feet) || !shown.Contains(feet)) return std::nullopt;
        return feet;
    };
    Gestures::AwaitTakenAt(driver, from);
    InputFeed::Press(from);
    driver.Tick();
    // Held up, it hangs the same way over the finger all along.
    std::optional<Vec2> hang;
    constexpr int Frames = 24;
    for (int frame = 1; frame <= Frames; ++frame) {
        const Vec2 finger = grip + by * (static_cast<float>(frame) / Frames);
        InputFeed::Move(scene.Input->ArrowWorldToScreen(finger));
        driver.Tick();
        const auto feet = wanted(finger);
        if (!feet) continue;
        const Vec2 offset = Vec2(cat.Object().Position()) - *feet;
        if (!hang) hang = offset;
        if (glm::distance(offset, *hang) > 0.25f)
            throw ScriptError(
                fmt::format("with the finger at ({:.2f} {:.2f}) the cat stood ({:.2f} {:.2f}) off its "
                            "place under it",
                            finger.x, finger.y, offset.x - hang->x, offset.y - hang->y));
    }
    InputFeed::Release();
    driver.Tick();
    const Vec2 carried = Vec2(cat.Object().Position()) - start;
    if (const auto feet = wanted(grip + by); feet && glm::distance(carried, *feet - start) > 0.25f)
        throw ScriptError(fmt::format("the cat went by ({:.2f} {:.2f}), not with the finger by ({:.2f} {:.2f})",
                                      carried.x, carried.y, feet->x - start.x, feet->y - start.y));
}
QM_COMMAND(
    "carry-board-cat",
    "head|middle|feet [up|down|left|right CELLS]: press the board cat there and carry it two cells toward the "
    "middle of the board, or that many cells that way; fails unless it goes with the finger wherever the whole cat "
    "shows on the board or five cells round it",
    CarryBoardCat);

}  // namespace
}  // namespace qm
