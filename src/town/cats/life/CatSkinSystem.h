#pragma once

#include <string>

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class CatBehaviorController;

/// Keeps the town's cats dressed as the save says: each as it is spawned and, whenever the save changes, those whose
/// look has changed with it. It must be enabled after the cats' lifecycle.
class CatSkinSystem final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;

    static void HandleCatSpawned(const std::string& instanceId, Handle<CatBehaviorController> cat);
    static void RefreshAllSpawnedCats();

    Subscription _spawns;
    Subscription _saveChanges;
};

}  // namespace qm
