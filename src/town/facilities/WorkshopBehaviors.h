#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "town/facilities/TileObjectRegionPresetBehavior.h"

// The two workshops of the town, whose bubbles say that there is work to give them.
namespace qm {

class SkeletonAnimation;

/// The moles' workshop. The builders who have no upgrade to work on rest in front of it, and its bubble says so; a
/// tap opens the management of the town's objects.
class TileObject4005MoleWorkshopBehavior final : public TileObjectRegionPresetBehavior {
public:
    static constexpr std::array<std::string_view, 4> MoleBuilderIdleAnimationNames{
        "behavior@sit_0_loop", "behavior@sit_1_loop", "behavior@sit_2_loop", "behavior@sit_3_loop"};

    TileObject4005MoleWorkshopBehavior();

    /// The builders minus the upgrades under way, as many as there are figures for; 0 without a document.
    int CountRestingBuilders(const PlayerSaveData* save) const;
    int ShownBuilderCount() const;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override;

    void RefreshMoleBuilders(const PlayerSaveData* save);
    void RefreshBubble(const PlayerSaveData* save);

    std::vector<Handle<SkeletonAnimation>> _moleBuilderSpines;
    Subscription _builderStateChanges;
};

/// The dye works. Its bubble shows while a flower of each colour waits to be made into paint; a tap opens the paint
/// mode.
class TileObject4009PaintWorkshopBehavior final : public TileObjectRegionPresetBehavior {
public:
    TileObject4009PaintWorkshopBehavior();

private:
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override;
    void OnLockedTileTapped() override;
};

}  // namespace qm
