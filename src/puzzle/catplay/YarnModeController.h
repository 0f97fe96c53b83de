#pragma once

#include <unordered_set>
#include <vector>

#include "core/Color.h"
#include "puzzle/catplay/CatPlayActionMode.h"

namespace qm {

struct YarnArrowPathData;

/// Winding a ball of yarn: each strand goes once round a ring of its own, and they only fit from the inside out. A tap
/// on a wound strand pulls it off again.
class YarnModeController final : public CatPlayActionMode {
public:
    YarnModeController() : CatPlayActionMode("YarnModeController") {}

    int ActionId() const override;

private:
    struct YarnArrowRuntime {
        int RingOrder = 0;
        std::unordered_set<Vec2Int> OccupiedKeys{};
        Handle<LineRenderer> Guide{};
        bool IsPlaced = false;
    };

    void Bind(Fields& fields) override;
    void Begin(const CatPlayActionData* data) override;
    /// The strands are the wound ball.
    bool KeepsOnWin(const ArrowCore&) const override { return true; }

    int ResolveArrowCount(const CatPlayActionData* data) const;
    Color ResolveArrowColor(size_t index, size_t total) const;
    void AddStrand(const YarnArrowPathData& path, Color color);
    /// Points with the same key count as one place.
    Vec2Int QuantizeWorldPoint(Vec2 point) const;
    bool IsBlockedForArrow(int arrowId, Vec2 point) const;
    void HandleArrowPlaced(Handle<ArrowCore> arrow);
    void HandleArrowReturned(Handle<ArrowCore> arrow);

    int _defaultArrowCount = 8;
    float _ringSpacingScale = 0.8f;
    float _occupancyQuantizeUnitByGridSpacing = 0.2f;
    /// Without any, the strands share out the rainbow.
    std::vector<Color> _arrowColors;

    /// By arrow id.
    std::vector<YarnArrowRuntime> _strands;
    bool _isLevelClearTriggered = false;
};

}  // namespace qm
