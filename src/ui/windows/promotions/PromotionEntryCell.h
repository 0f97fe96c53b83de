#pragma once

#include <optional>
#include <vector>

#include "data/types/PromotionIndexRange.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class RedDotContainer;
class PlayerSaveData;

/// A promotion group's door on the main screen: the icon of the slot on show, a red dot while a free pack waits, and
/// the offer's time left where there is one. The main screen calls it often, so it looks again only twice a second.
class PromotionEntryCell final : public Component {
public:
    static constexpr double RefreshIntervalSeconds = 0.5;

    /// The icon shown while that slot is the group's current one.
    struct PromotionIconBinding {
        int ShopIndex = 0;
        SpriteRef Icon;

        void Bind(Fields& fields);
    };

    /// Once, by the main screen.
    void OnInitialize();
    void Refresh();
    PromotionGroupType Group() const { return _group; }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDestroy() override;

    void RefreshNow();
    std::optional<int> VisibleSlot(const PlayerSaveData& save) const;
    void RefreshIcon(int shopIndex);
    void RefreshTimer(const PlayerSaveData& save);
    void OnEntryClicked();

    PromotionGroupType _group = PromotionGroupType::Starter;
    Handle<Image> _iconImage;
    Handle<SceneObject> _iconSpine;
    Handle<SceneObject> _timerObject;
    Handle<Label> _timerText;
    Handle<Button> _entryButton;
    Handle<RedDotContainer> _redDotContainer;
    std::vector<PromotionIconBinding> _iconBindings;

    double _nextRefreshTime = 0;
    int _visualShopIndex = -1;
};

}  // namespace qm
