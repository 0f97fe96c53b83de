/*
 * Passes a town source from whoever opens a scene to the holder inside it. SetPending parks one
 * source, replacing an earlier one, and the holder's Awake takes it out, so that it serves one
 * scene only. From then until OnDestroy the holder owns it, and others reach it through
 * SceneServices.
 */
#include "town/scene/TownRenderContext.h"

#include <utility>

#include "core/ProcessState.h"
#include "data/savedata/PlayerSaveData.h"
#include "framework/core/SceneServices.h"
#include "town/scene/LocalSaveTownSource.h"

namespace qm {
namespace {

ProcessState<std::shared_ptr<ITownRenderSource>> pending;

}  // namespace

void TownRenderContext::SetPending(std::shared_ptr<ITownRenderSource> source) {
    *pending = std::move(source);
}

std::shared_ptr<ITownRenderSource> TownRenderContext::TryConsumePending() {
    return std::exchange(*pending, nullptr);
}

bool TownRenderContext::ClearPending() {
    return TryConsumePending() != nullptr;
}

bool TownRenderContext::HasPending() {
    return *pending != nullptr;
}

bool TownRenderContext::IsInteractiveContext() {
    const auto source = SceneServices::TryGet<ITownRenderSource>();
    // Without a registered source the answer is true.
    return !source || source->IsInteractive();
}

QM_COMPONENT(TownRenderContextHolder);

void TownRenderContextHolder::Awake() {
    _source = TownRenderContext::TryConsumePending();
    if (!_source && FindCurrentSave()) _source = std::make_shared<LocalSaveTownSource>();
    SceneServices::Register<ITownRenderSource>(_source.get());
}

void TownRenderContextHolder::OnDestroy() {
    // The services were given a bare pointer, so it is withdrawn before the source is let go.
    if (_source) SceneServices::Unregister<ITownRenderSource>(_source.get());
    _source.reset();
}

}  // namespace qm
