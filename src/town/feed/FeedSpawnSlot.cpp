/*
 * Ties a feed spot in the scene to its id in the save, and draws or hides its feed as the spawn
 * system tells it. It reports itself to the registry while it is enabled.
 */
#include "town/feed/FeedSpawnSlot.h"

#include <utility>

#include "core/Log.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "town/feed/IFeedSpawn.h"

namespace qm {

QM_COMPONENT(FeedSpawnSlot);

void FeedSpawnSlot::Bind(Fields& fields) {
    fields.Value("_slotId", _slotId);
    fields.Value("_feedIndex", _feedIndex);
    fields.Required("_feedRenderer", _feedRenderer);
    fields.Value("_tapRadius", _tapRadius);
}

void FeedSpawnSlot::OnEnable() {
    if (_slotId.empty())
        return Log::Error("[FeedSpawnSlot] SlotId가 비어 있습니다. 등록 불가. name={}", Object().Name());
    // If the registry is not up yet nothing is lost: FeedSpawnSystem collects the enabled slots
    // when it starts.
    if (const auto registry = SceneServices::TryGet<IFeedSlotRegistry>()) registry->RegisterSlot(*this);
}

void FeedSpawnSlot::OnDisable() {
    if (const auto registry = SceneServices::TryGet<IFeedSlotRegistry>()) registry->UnregisterSlot(*this);
}

void FeedSpawnSlot::SetSpawned(bool isSpawned, SpriteRef feedSprite) {
    _hasSpawnedFeed = isSpawned;
    // The sprite is set before the object is shown, so the feed does not appear with an old
    // picture.
    if (feedSprite) _feedRenderer->SetSprite(std::move(feedSprite));
    _feedRenderer->Object().SetActive(isSpawned);
}

bool FeedSpawnSlot::IsTapInside(Vec2 worldPosition) const {
    // Measured from the feed's picture and not from the slot, without depth; a tap exactly at the
    // radius still counts.
    return glm::distance(Vec2(_feedRenderer->Object().Position()), worldPosition) <= _tapRadius;
}

}  // namespace qm
