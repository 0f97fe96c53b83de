/*
 * Turns the arrows of the board's session into scene pieces, replacing the whole set on each
 * SpawnAll. The board is initialized first, since that is what gives it a session; template and
 * felts are then settled once for the run before the remaining arrows are created under their ids.
 * Template lookup and felt choice leave the spawned pieces alone, so they can be used separately.
 */
#include "puzzle/core/arrows/ArrowSpawner.h"

#include <algorithm>
#include <unordered_map>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/scene/Fields.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/generator/ArrowGeometry.h"

namespace qm {

QM_COMPONENT(ArrowSpawner);

void ArrowSpawner::Bind(Fields& fields) {
    fields.Required("_board", _board);
    fields.Value("_arrowPrefab", _arrowPrefab);
    fields.Optional("_arrowRoot", _arrowRoot);
    fields.Value("_felts", _felts);
    fields.Value("_spawnOnStart", _spawnOnStart);
}

void ArrowSpawner::Start() {
    if (_spawnOnStart) SpawnAll();
}

void ArrowSpawner::SpawnAll() {
    _board->EnsureInitialized();
    // Cleared ahead of the checks below, so a missing session or template leaves no stale pieces
    // behind.
    ClearSpawned();
    const ArrowSessionRef session = _board->Session();
    if (!session) return Log::Warning("[ArrowSpawner] No generated result available. Level data load skipped.");
    const std::vector<ArrowPoints>& arrows = session->GeneratedResult().Arrows;
    if (arrows.empty()) return;
    const TemplateRef prefab = ResolveArrowPrefab(session.get());
    if (!prefab) return Log::Warning("[ArrowSpawner] Arrow prefab could not be resolved.");

    // Chosen for the whole list, removed and short arrows included, so that felts[id] lines up and
    // an arrow keeps its felt when others have left.
    const std::vector<Color> felts = ChooseFelts(arrows);
    for (int id = 0; id < std::ssize(arrows); ++id) {
        if (arrows[id].size() < 2 || session->RemovedArrowIds().contains(id)) continue;
        const auto arrow = ArrowCore::Instantiate(*prefab, _arrowRoot ? *_arrowRoot : Object());
        if (!arrow) return Log::Warning("[ArrowSpawner] Arrow prefab could not be resolved.");
        if (!felts.empty()) arrow->SetVisualColor(felts[id]);
        arrow->Initialize(_board, {arrows[id].begin(), arrows[id].end()});
        arrow->SetArrowId(id);
        // A colour that the session holds for this arrow wins over its felt.
        if (const auto color = session->PersistentColor(id)) arrow->SetVisualColor(*color);
        // Skipped arrows leave no gap here, so an index in this list is not an arrow id.
        _spawnedArrows.push_back(arrow);
    }
}

void ArrowSpawner::ClearSpawned() {
    for (const auto& arrow : std::exchange(_spawnedArrows, {})) {
        SetActive(arrow, false);
        DestroyObject(arrow);
    }
}

TemplateRef ArrowSpawner::ResolveArrowPrefab(const ArrowGameSession* session, TemplateRef fallback,
                                             std::string_view asker) const {
    const auto* type = session ? GameDataContainer::LevelTypesByIndex().Find(session->LevelTypeIndex()) : nullptr;
    if (!type || type->PrefabPath.empty()) return fallback;
    const TemplateRef prefab = Template::Load(type->PrefabPath);
    if (!prefab) {
        Log::Warning("[{}] Arrow prefab not found. path={}, levelType={}", asker, type->PrefabPath, type->Index);
    } else if (const auto sample = ArrowCore::Instantiate(*prefab, Object())) {
        // The sample only proves that the template has an arrow. It goes at once, so that it never
        // stands among the real pieces.
        sample->Object().DestroyNow();
        return prefab;
    } else {
        Log::Warning("[{}] ArrowCore component missing on prefab. path={}, levelType={}", asker, type->PrefabPath,
                     type->Index);
    }
    return fallback;
}

std::vector<Color> ArrowSpawner::ChooseFelts(std::span<const ArrowPoints> arrows) const {
    // One cell alongside the same felt outweighs any unevenness in how much each is used.
    constexpr int TouchCost = 10'000;
    if (_felts.empty()) return {};
    std::vector<Color> chosen;
    std::unordered_map<Vec2Int, size_t> feltAt;
    std::vector<int> cellsCovered(_felts.size());
    for (const ArrowPoints& arrow : arrows) {
        // Each arrow starts from the cells covered so far, then pays for each side that touches an
        // earlier arrow. With 12 and 5 cells covered and two sides touching the second felt, the
        // costs are 12 and 20005, so the first is taken. A tie goes to the earlier felt.
        std::vector<int> costs = cellsCovered;
        for (const Vec2Int cell : arrow) {
            for (const Vec2Int side : ArrowGeometry::Directions) {
                if (const auto beside = feltAt.find(cell + side); beside != feltAt.end())
                    costs[beside->second] += TouchCost;
            }
        }
        const size_t felt = std::ranges::min_element(costs) - costs.begin();
        for (const Vec2Int cell : arrow) feltAt[cell] = felt;
        cellsCovered[felt] += static_cast<int>(arrow.size());
        chosen.push_back(_felts[felt]);
    }
    return chosen;
}

}  // namespace qm
