#pragma once

#include <span>
#include <vector>

#include "core/Color.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "puzzle/generator/ArrowGeneratorParams.h"

namespace qm {

class ArrowCore;
class ArrowGameSession;
class GridArrowBoard;

/// Puts a piece on the board for each arrow of its session that has not escaped yet.
class ArrowSpawner final : public Component {
public:
    /// Replaces the pieces that are there.
    void SpawnAll();
    void ClearSpawned();
    /// In the order of their ids. The handle of one that has left the screen is empty.
    const std::vector<Handle<ArrowCore>>& SpawnedArrows() const { return _spawnedArrows; }

    /// The template of the session's level type, or else the spawner's own.
    TemplateRef ResolveArrowPrefab(const ArrowGameSession* session) const {
        return ResolveArrowPrefab(session, _arrowPrefab, "ArrowSpawner");
    }
    /// The same for someone else, whose name tags the warnings.
    TemplateRef ResolveArrowPrefab(const ArrowGameSession* session, TemplateRef fallback, std::string_view asker) const;
    /// A felt for each arrow, unlike its neighbours' wherever that can be done. None when the spawner has no felts.
    std::vector<Color> ChooseFelts(std::span<const ArrowPoints> arrows) const;

private:
    void Bind(Fields& fields) override;
    void Start() override;

    Handle<GridArrowBoard> _board;
    TemplateRef _arrowPrefab;
    Handle<SceneObject> _arrowRoot;
    std::vector<Color> _felts;
    bool _spawnOnStart = true;
    std::vector<Handle<ArrowCore>> _spawnedArrows;
};

}  // namespace qm
