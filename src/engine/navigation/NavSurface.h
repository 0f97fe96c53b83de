#pragma once

#include <memory>
#include <vector>

#include "core/async/Task.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

namespace qm {

class Tilemap;

/// Makes the navigation mesh: the tiles of the ground tilemaps, less those of the active obstacle tilemaps as their
/// matrices shape them. Agents walk on it while the surface is enabled.
class NavSurface final : public Component {
public:
    bool HasData() const { return _mesh != nullptr; }
    void Build();
    /// Builds from the tiles as they are now, off the main thread; the old mesh serves until then.
    Task<> UpdateAsync();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    NavGeometry CollectGeometry() const;
    void Install(std::shared_ptr<const NavMesh> mesh, int build);

    std::vector<Handle<Tilemap>> _ground;
    std::vector<Handle<Tilemap>> _obstacles;
    float _agentRadius = NavGeometry().AgentRadius;
    float _cellSize = NavGeometry().CellSize;

    std::shared_ptr<const NavMesh> _mesh;
    int _buildsStarted = 0;
    int _buildInstalled = 0;
};

}  // namespace qm
