#pragma once

#include <array>
#include <string_view>

#include "logic/peddler/PeddlerLogic.h"
#include "town/facilities/IPeddlerWagonFocus.h"
#include "town/facilities/TileObjectRegionPresetBehavior.h"

namespace qm {

class SkeletonAnimation;

/// The peddler's wagon: while he trades, its awning flaps, he shifts from foot to foot and his bubble floats over him.
/// A tap on him or on the bubble shows the wagon and opens his trade.
class TileObject4008PeddlerBehavior final : public TileObjectRegionPresetBehavior, public IPeddlerWagonFocus {
public:
    static constexpr int WagonTrackIndex = 0;
    static constexpr int PeddlerTrackIndex = 1;
    static constexpr std::string_view TradeWagonAnimation = "tile_object@open_loop";
    static constexpr std::array<std::string_view, 2> TradePeddlerAnimations{"behavior@idle_in_loop",
                                                                            "behavior@idle_out_loop"};

    TileObject4008PeddlerBehavior();

    std::optional<Vec3> TryGetWagonWorldPosition() const override;
    /// The region whose unlock brings him, from the feature's unlock row; -1, logged, without one.
    static int ResolveGatingRegionIndex();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    bool EvaluateUnlocked(const PlayerSaveData* save) override;
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override { TryOpenByInteraction("TileTap"); }
    void OnLockedTileTapped() override { TryOpenByInteraction("TileTap"); }
    void OnBubbleClicked() override { TryOpenByInteraction("Bubble"); }

    void TryOpenByInteraction(std::string_view source);
    void EnsureTradeAnimation();

    Handle<SkeletonAnimation> _peddlerSpine;
    PeddlerState _lastAppliedState = PeddlerState::Locked;
    bool _hasAppliedState = false;
    bool _hasAppliedTradeAnimation = false;
};

}  // namespace qm
