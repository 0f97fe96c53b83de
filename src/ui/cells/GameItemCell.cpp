/*
 * Shows an item with its amount and marks, and decides what a tap on it does. Setup stores the
 * item's type and index first, because the icon and later taps read them, and then lets DisplayOf
 * choose the amount text and the clock mark. Dimming remembers the colours it replaces so that
 * they can be put back. Preview settings live apart from Setup: a reused cell keeps them until
 * they are replaced or disabled.
 */
#include "ui/cells/GameItemCell.h"

#include "core/text/Parse.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/shop/preview/PreviewWindow.h"
#include "ui/windows/shop/preview/TileObjectThemePreviewWindow.h"

namespace qm {

QM_COMPONENT(GameItemCell);

namespace {

struct AmountDisplay {
    std::string Text{};
    bool ShowsClock = false;
};

// Picks the text by kind, with an empty text hiding the label. A skin with "1" shows nothing and
// with "3" shows "x3"; a duration item shows the clock without text; a bus pass shows its days and
// the clock. forcesAmountText matters only for the uncounted kinds at the end.
AmountDisplay DisplayOf(GameItemType type, std::string_view amountText, bool forcesAmountText) {
    using enum GameItemType;
    // Text that is not a number counts as 0, which hides the amount and clock of the kinds that
    // read it. The other kinds show their text unchanged.
    const int amount = ParseInt(amountText).value_or(0);
    if (GameItemCell::IsSingleHiddenAmountType(type)) return {amount > 1 ? fmt::format("x{}", amount) : ""};
    if (IsDurationAmountItem(type)) return {.ShowsClock = amount > 0};
    if (type == CatBusPass)
        return amount > 0 ? AmountDisplay{TimeFormatUtil::FormatDays(amount), true} : AmountDisplay{};
    const bool isUncounted = type == TileObject || type == Cat || type == Buff;
    return {std::string(isUncounted && !forcesAmountText ? "" : amountText)};
}

}  // namespace

bool GameItemCell::IsSingleHiddenAmountType(GameItemType itemType) {
    return itemType == GameItemType::CatSkin || itemType == GameItemType::TileObjectTheme;
}

void GameItemCell::Setup(SpriteRef iconSprite, std::string_view amountText, GameItemType itemType, int itemIndex,
                         bool forcesAmountText) {
    // Comes before the new content, so that the colours put back are those of the old one.
    SetDimmed(false);
    SetActive(_redDotContainer, false);
    _gameItemType = itemType;
    _gameItemIndex = itemIndex;
    SetActive(_moveEffectImageObject, GameItemLogic::IsMoveEffectItem(itemType, itemIndex));
    SetIconSprite(std::move(iconSprite));
    if (!_amountText) return;

    const AmountDisplay amount = DisplayOf(itemType, amountText, forcesAmountText);
    _amountText->SetText(amount.Text);
    SetActive(_amountText, !amount.Text.empty());
    SetActive(_clockImageObject, amount.ShowsClock);
}

void GameItemCell::SetIconSprite(SpriteRef iconSprite) {
    _itemVisual->Bind(GameItem{_gameItemType, 0, _gameItemIndex}, std::move(iconSprite));
}

void GameItemCell::SetDimmed(bool isDimmed) {
    // Taking the list out while restoring means dimming always starts from the original colours.
    // Otherwise a second SetDimmed(true) would darken 0.45 to about 0.2.
    for (const auto& [graphic, color] : std::exchange(_dimmedGraphics, {})) {
        if (graphic) graphic->SetColor(color);
    }
    if (!isDimmed) return;
    // Hidden graphics are dimmed too, so one that is switched on later matches the rest.
    for (const auto& graphic : Object().GetComponentsInChildren<Graphic>(Inactive::Include)) {
        _dimmedGraphics.push_back({graphic, graphic->Color()});
        graphic->SetColor(graphic->Color() * DimmedTint);
    }
}

void GameItemCell::SetInteractable(bool isInteractable) {
    if (_cellButton) _cellButton->SetInteractable(isInteractable);
}

void GameItemCell::HideAmount() {
    SetActive(_amountText, false);
}

void GameItemCell::SetAcquired(bool isAcquired) {
    SetActive(_acquiredOverlay, isAcquired);
    SetActive(_lockedOverlay, !isAcquired);
}

void GameItemCell::BindRedDotPath(std::string_view redDotPath) {
    SetActive(_redDotContainer, !redDotPath.empty());
    // An empty path only hides the dot; the container keeps the path it had.
    if (!_redDotContainer || redDotPath.empty()) return;
    _redDotContainer->ChangePath(std::string(redDotPath));
    _redDotContainer->Initialize();
}

void GameItemCell::EnableJustPreviewOnClick(const GameItem& previewGameItem, PaletteSelectionRef paletteSelection) {
    _previewGameItem = previewGameItem;
    _previewPaletteSelection = std::move(paletteSelection);
}

void GameItemCell::DisableJustPreviewOnClick() {
    _previewGameItem.reset();
    _previewPaletteSelection.reset();
}

void GameItemCell::Bind(Fields& fields) {
    fields.Required("_itemVisual", _itemVisual);
    fields.Optional("_amountText", _amountText);
    fields.Optional("_cellButton", _cellButton);
    fields.Optional("_acquiredOverlay", _acquiredOverlay);
    fields.Optional("_lockedOverlay", _lockedOverlay);
    fields.Optional("_clockImageObject", _clockImageObject);
    fields.Optional("_moveEffectImageObject", _moveEffectImageObject);
    fields.Optional("_redDotContainer", _redDotContainer);
}

void GameItemCell::OnLoaded() {
    // Fallbacks for templates that leave these fields unwired. Inactive labels count, since the
    // amount may start out hidden.
    if (!_amountText) _amountText = Object().GetComponentInChildren<Label>(Inactive::Include);
    if (!_cellButton) _cellButton = GetComponent<Button>();
    if (_cellButton) _cellButton->OnClick.Subscribe(this, &GameItemCell::HandleClick);
}

// The order of the branches is the priority: an owner that wants every click comes first, then a
// theme's own preview, then the preview set by EnableJustPreviewOnClick. A theme cell therefore
// opens its showcase even when another preview item is set. OnClicked stays silent whenever a
// preview opens.
void GameItemCell::HandleClick() {
    OnAnyClicked.Raise();
    if (_raisesEveryClick) {
        OnClicked.Raise();
    } else if (_gameItemType == GameItemType::TileObjectTheme) {
        TileObjectThemePreviewWindow::OpenAsync(_gameItemIndex, TileObjectThemePreviewWindow::Mode::Showcase, 1)
            .Forget();
    } else if (_previewGameItem) {
        PreviewWindow::OpenJustPreviewAsync(*_previewGameItem, true, _previewPaletteSelection).Forget();
    } else {
        OnClicked.Raise();
    }
}

}  // namespace qm
