/*
 * Turns each path from the generator into an arrow with a guide line and a set of quantized keys
 * for its ring. While an arrow travels, its points are checked against the keys of the strands
 * already placed, which is what enforces the winding order. The arrow's own events set and clear
 * the placed flag, and the level is cleared once all strands are placed together. Strands are
 * looked up by arrow id, so the vector has to stay in spawning order.
 */
#include "puzzle/catplay/YarnModeController.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/gamedata/rows/CatCareData.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Fields.h"
#include "puzzle/catplay/YarnLevelGenerator.h"
#include "puzzle/core/arrows/ArrowCore.h"

namespace qm {
namespace {

constexpr int DefaultArrowCountFallback = 8;
constexpr int YarnLineCapVertices = 12;
constexpr int YarnLineCornerVertices = 4;
constexpr std::string_view YarnSuccessSfxKey = "CorePlay/sfx_arrow_play_yarn_success";

}  // namespace

QM_COMPONENT(YarnModeController);

int YarnModeController::ActionId() const {
    return ArrowCore::YarnBallCatPlayActionId;
}

void YarnModeController::Bind(Fields& fields) {
    CatPlayActionMode::Bind(fields);
    fields.Value("_defaultArrowCount", _defaultArrowCount);
    fields.Value("_ringSpacingScale", _ringSpacingScale);
    fields.Value("_occupancyQuantizeUnitByGridSpacing", _occupancyQuantizeUnitByGridSpacing);
    fields.Value("_arrowColors", _arrowColors);
}

void YarnModeController::Begin(const CatPlayActionData* data) {
    // Blocking and the check for a finished ball both run over the whole vector, so strands of an
    // earlier round must go first.
    _strands.clear();
    _isLevelClearTriggered = false;
    if (!_arrowPrefab) return Log::Warning("[YarnModeController] Arrow prefab could not be resolved.");
    const std::vector<YarnArrowPathData> paths =
        YarnLevelGenerator::Generate(Grid(), ResolveLevelSeed(), ResolveArrowCount(data), _ringSpacingScale)
            .ArrowPathData;
    for (size_t i = 0; i < paths.size(); ++i) AddStrand(paths[i], ResolveArrowColor(i, paths.size()));
}

int YarnModeController::ResolveArrowCount(const CatPlayActionData* data) const {
    // Param0 is rounded half to even, so 2.5 asks for 2 strands, while 0.4 or a missing record
    // gives 0 and falls through to the default.
    if (const int asked = data ? RoundHalfToEven(data->Param0) : 0; asked > 0) return asked;
    return _defaultArrowCount > 0 ? _defaultArrowCount : DefaultArrowCountFallback;
}

Color YarnModeController::ResolveArrowColor(size_t index, size_t total) const {
    // Spreads the hues evenly: strand 2 of 8 gets hue 0.25. A configured list is repeated instead
    // when there are more strands than colors.
    if (_arrowColors.empty()) return Color::FromHsv({static_cast<float>(index) / total, 0.85f, 1});
    return _arrowColors[index % _arrowColors.size()];
}

void YarnModeController::AddStrand(const YarnArrowPathData& path, Color color) {
    const Handle<ArrowCore> arrow = SpawnArrow(*_arrowPrefab, path.SpawnArrowPoints, color);
    if (!arrow) return;
    arrow->SetLineCapStyle(YarnLineCapVertices, YarnLineCornerVertices);
    arrow->StopOnCollision = true;
    // Captures the id rather than a reference to the strand, which is added further down and may
    // move as the vector grows.
    const auto isBlocked = [this, id = arrow->ArrowId()](Vec2 point) { return IsBlockedForArrow(id, point); };
    arrow->ConfigureCustomTravelPath(path.TravelPath, isBlocked, /*stopAtPathEnd=*/true, /*rewindOnBlocked=*/true);
    arrow->OnEscapeConfirmed.Subscribe(this, &YarnModeController::HandleArrowPlaced);
    arrow->OnReturnCompleted.Subscribe(this, &YarnModeController::HandleArrowReturned);

    YarnArrowRuntime strand{.RingOrder = path.RingOrder, .Guide = SpawnGuidePathLine(path.GuidePath, "YarnPath")};
    // Takes the strand's hue but keeps the opacity that the guide line already had.
    if (strand.Guide) strand.Guide->SetColor(color.WithAlpha(strand.Guide->StartColor().A));
    for (const Vec2 point : path.RingOccupancyWorldPoints) strand.OccupiedKeys.insert(QuantizeWorldPoint(point));
    _strands.push_back(std::move(strand));
}

Vec2Int YarnModeController::QuantizeWorldPoint(Vec2 point) const {
    // The floor of 0.01 keeps the unit from becoming zero through tuning. With a spacing of 1 and
    // a factor of 0.2, x = 0.47 gets key 2 and x = 0.53 gets key 3.
    const float unit = Grid().Spacing * std::max(_occupancyQuantizeUnitByGridSpacing, 0.01f);
    return {RoundHalfToEven(point.x / unit), RoundHalfToEven(point.y / unit)};
}

// Strands not yet placed block nothing. With ring 2 placed, strand 0 is stopped on reaching its
// own ring, even if none of its checked points shared a key with ring 2.
bool YarnModeController::IsBlockedForArrow(int arrowId, Vec2 point) const {
    const YarnArrowRuntime& own = _strands[arrowId];
    const Vec2Int key = QuantizeWorldPoint(point);
    return std::ranges::any_of(_strands, [&](const YarnArrowRuntime& other) {
        // A run in can step clean over a ring, so a strand is also kept off its own while a wider one is wound.
        const bool isShutIn = other.RingOrder > own.RingOrder && own.OccupiedKeys.contains(key);
        return other.IsPlaced && (isShutIn || other.OccupiedKeys.contains(key));
    });
}

void YarnModeController::HandleArrowPlaced(Handle<ArrowCore> arrow) {
    _strands[arrow->ArrowId()].IsPlaced = true;
    // The flag keeps the clear to one per Begin, even if a strand is pulled off and wound again
    // afterwards.
    if (_isLevelClearTriggered || !std::ranges::all_of(_strands, &YarnArrowRuntime::IsPlaced)) return;
    _isLevelClearTriggered = true;
    for (const YarnArrowRuntime& strand : _strands) SetActive(strand.Guide, false);
    PlaySfx(YarnSuccessSfxKey);
    TriggerLevelClear();
}

void YarnModeController::HandleArrowReturned(Handle<ArrowCore> arrow) {
    // An arrow back at its start no longer blocks others, and the ball counts as unfinished until
    // it is placed again.
    _strands[arrow->ArrowId()].IsPlaced = false;
}

}  // namespace qm
