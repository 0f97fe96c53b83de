#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "town/scene/ITownRenderSource.h"

namespace qm {

/// Hands a source to the next town scene. With none parked, that scene shows the player's own town.
namespace TownRenderContext {

void SetPending(std::shared_ptr<ITownRenderSource> source);
std::shared_ptr<ITownRenderSource> TryConsumePending();
/// Whether one was parked.
bool ClearPending();
bool HasPending();

/// False only while a visited town is shown.
bool IsInteractiveContext();

}  // namespace TownRenderContext

/// Keeps the town scene's source, and publishes it before any system starts.
class TownRenderContextHolder final : public Component {
public:
    const std::shared_ptr<ITownRenderSource>& Source() const { return _source; }

private:
    void Awake() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return -200; }

    std::shared_ptr<ITownRenderSource> _source;
};

}  // namespace qm
