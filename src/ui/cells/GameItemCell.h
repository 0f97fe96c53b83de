#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "ui/palette/TileObjectPaletteSelection.h"

namespace qm {

class Button;
class GameItemVisual;
class Graphic;
class Label;
class RedDotContainer;

/// A reward, a price or a collectible, with its amount and marks. Its template is "Kit/ItemCell". It connects its
/// button by itself.
class GameItemCell final : public Component {
public:
    static constexpr Color DimmedTint{0.45f, 0.45f, 0.45f, 1};

    /// Raised first, for every tap.
    Event<> OnAnyClicked;
    /// Only for a tap that opens no preview (see `RaiseEveryClick`).
    Event<> OnClicked;

    /// Whether a single one of the kind shows no amount.
    static bool IsSingleHiddenAmountType(GameItemType itemType);

    /// Without `iconSprite` it shows the item's own icon. Each kind has its way with `amountText`: some hide it, and
    /// some read it as a number of days.
    void Setup(SpriteRef iconSprite, std::string_view amountText, GameItemType itemType,
               int itemIndex = GameItem::NoIndex, bool forcesAmountText = false);
    void SetIconSprite(SpriteRef iconSprite);
    void SetDimmed(bool isDimmed);
    void SetInteractable(bool isInteractable);
    void SetAcquired(bool isAcquired);
    /// Until the next `Setup`: for a reward already taken, whose amount no longer matters.
    void HideAmount();
    /// An empty path hides the dot.
    void BindRedDotPath(std::string_view redDotPath);

    /// From now on a tap previews that item.
    void EnableJustPreviewOnClick(const GameItem& previewGameItem, PaletteSelectionRef paletteSelection = {});
    void DisableJustPreviewOnClick();
    /// From now on every tap raises `OnClicked` and opens nothing by itself, a theme's preview included: for an owner
    /// whose tap may claim the item, as the season pass's track does.
    void RaiseEveryClick() { _raisesEveryClick = true; }

private:
    struct DimmedGraphic {
        Handle<Graphic> Target;
        Color OriginalColor;
    };

    void Bind(Fields& fields) override;
    void OnLoaded() override;

    void HandleClick();

    Handle<GameItemVisual> _itemVisual;
    Handle<Label> _amountText;
    Handle<Button> _cellButton;
    Handle<SceneObject> _acquiredOverlay;
    Handle<SceneObject> _lockedOverlay;
    Handle<SceneObject> _clockImageObject;
    Handle<SceneObject> _moveEffectImageObject;
    Handle<RedDotContainer> _redDotContainer;

    GameItemType _gameItemType = GameItemType::Coin;
    int _gameItemIndex = GameItem::NoIndex;
    std::optional<GameItem> _previewGameItem;
    PaletteSelectionRef _previewPaletteSelection;
    std::vector<DimmedGraphic> _dimmedGraphics;
    bool _raisesEveryClick = false;
};

}  // namespace qm
