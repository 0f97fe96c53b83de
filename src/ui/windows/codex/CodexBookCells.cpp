/*
 * Fills the cells and headers of the codex books and turns taps on them into events that carry an
 * id. Bind connects the scene objects, Awake then subscribes to the inner controls, and Setup
 * writes the content, which can be repeated on the same cell. The handlers read the stored id when
 * the tap arrives, so one subscription serves every later Setup. Gauges and percentages for themes
 * and costume slots go through the same CodexProgress calculation.
 */
#include "ui/windows/codex/CodexBookCells.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/text/LocalizeExtensions.h"
#include "ui/cells/GameItemCell.h"
#include "ui/palette/PaletteSelectorView.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(CodexBookCatCell);
QM_COMPONENT(CodexBookThemeCell);
QM_COMPONENT(CodexBookCatSkinSectionHeader);
QM_COMPONENT(CodexBookCatSkinSlotCard);
QM_COMPONENT(CodexBookCatSkinItemCell);

namespace {

// Skips whichever of the two widgets is missing. The gauge is set without notifying, so its
// listeners don't take the update for a user's change.
void ShowProgress(const Handle<Slider>& gauge, const Handle<Label>& percentText, int owned, int total) {
    const CodexProgress progress = CodexProgress::Of(owned, total);
    if (gauge) gauge->SetValueWithoutNotify(progress.Ratio);
    if (percentText) percentText->SetText(fmt::format("{}%", progress.Percent));
}

void SetColor(const Handle<Image>& icon, const Color& color) {
    if (icon) icon->SetColor(color);
}

// Prefers the button bound in the fields and falls back to one on the cell's own object. The
// result can still be null, so callers check it before subscribing.
Handle<Button> ButtonOf(Component& cell, const Handle<Button>& button) {
    return button ? button : cell.GetComponent<Button>();
}

}  // namespace

CodexProgress CodexProgress::Of(int owned, int total) {
    // An empty set counts as no progress, which also keeps the divisions below from dividing by
    // zero.
    if (total < 1) return {};
    // Keeps the ratio within 0 to 1: 12 of 10 counts as 10 and gives 100 %, and -1 counts as 0.
    const int clamped = std::clamp(owned, 0, total);
    // Multiplies before dividing, because clamped / total in integers would be 0 until the set is
    // full. The division rounds down: 2 of 3 is 200 / 3 = 66 %, and 199 of 200 is 99 %, so 100 %
    // appears only for a full set.
    return {.Ratio = static_cast<float>(clamped) / static_cast<float>(total), .Percent = clamped * 100 / total};
}

// The cat cell.

void CodexBookCatCell::Bind(Fields& fields) {
    fields.Required("_newDiscoveredRedDotObject", _newDiscoveredRedDotObject);
    fields.Required("_catalogNumberText", _catalogNumberText);
    fields.Required("_catSpeciesNameText", _catSpeciesNameText);
    fields.Required("_catSpeciesDescriptionText", _catSpeciesDescriptionText);
    fields.Required("_ownedCatCountText", _ownedCatCountText);
    fields.Required("_catImage", _catImage);
    fields.Optional("_bodyShapeNormalIcon", _bodyShapeNormalIcon);
    fields.Optional("_bodyShapeFatIcon", _bodyShapeFatIcon);
    fields.Optional("_bodyShapeSlimIcon", _bodyShapeSlimIcon);
    fields.Optional("_tailLengthNormalIcon", _tailLengthNormalIcon);
    fields.Optional("_tailLengthLongIcon", _tailLengthLongIcon);
    fields.Optional("_tailLengthShortIcon", _tailLengthShortIcon);
    fields.Optional("_button", _button);
    fields.Value("_ownedCatCountPositiveColor", _ownedCatCountPositiveColor);
    fields.Value("_ownedCatCountZeroColor", _ownedCatCountZeroColor);
    fields.Value("_ownedTypeIconColor", _ownedTypeIconColor);
    fields.Value("_notOwnedTypeIconColor", _notOwnedTypeIconColor);
}

void CodexBookCatCell::Awake() {
    // Taken before any Setup can turn the portrait black; Setup puts this colour back for a
    // discovered cat. Awake therefore has to run before the first Setup.
    _defaultCatImageColor = _catImage->Color();
    _button = ButtonOf(*this, _button);
    if (_button)
        _button->OnClick.Subscribe(this, [this] {
            // A cell that hasn't been set up, or was given an id below 1, holds 0 and stays silent
            // when tapped.
            if (_catId >= 1) OnClicked.Raise(_catId);
        });
}

void CodexBookCatCell::Setup(int catId, int catalogNumber, SpriteRef catSprite, std::string_view speciesName,
                             std::string_view descriptionText, int ownedCatCount, bool isDiscovered,
                             bool isNewDiscovered, std::string_view ownedCatCountFormat,
                             CatAppearanceOwnership ownedAppearance) {
    _catId = std::max(catId, 0);
    // Has to be stored before SetOwnedCatCount runs, which reads it to decide whether the count is
    // shown.
    _isDiscovered = isDiscovered;
    _catalogNumberText->SetText(fmt::format("No.{}", std::max(catalogNumber, 0)));
    ShowSprite(_catImage, std::move(catSprite));
    // Sets the colour in both cases, so a cell that was a silhouette gets its portrait back when
    // it is set up again as discovered.
    _catImage->SetColor(isDiscovered ? _defaultCatImageColor : Colors::Black);
    _catSpeciesNameText->SetText(std::string(speciesName));
    _catSpeciesDescriptionText->SetText(std::string(descriptionText));
    SetOwnedCatCount(ownedCatCount, ownedCatCountFormat);
    SetOwnedAppearance(ownedAppearance);
    SetIsNewDiscovered(isNewDiscovered);
}

void CodexBookCatCell::SetOwnedCatCount(int ownedCatCount, std::string_view format) {
    // An undiscovered cat shows no count, so the label is hidden and its text and colour are left
    // as they were.
    SetActive(_ownedCatCountText->Object(), _isDiscovered);
    if (!_isDiscovered) return;
    // Discovered but with none owned: a "not owned" text in the zero colour takes the place of a
    // number.
    if (ownedCatCount < 1) {
        _ownedCatCountText->SetText(LocalizeRequired("CodexBookCatCell", "UI/CodexBook/NotOwned"));
        _ownedCatCountText->SetColor(_ownedCatCountZeroColor);
        return;
    }
    // An empty format falls back to the bare token, so the label shows just the number.
    const std::string_view pattern = format.empty() ? "{[VALUE]}" : format;
    _ownedCatCountText->SetText(ReplaceLocalize(pattern, ValueToken, ownedCatCount));
    _ownedCatCountText->SetColor(_ownedCatCountPositiveColor);
}

void CodexBookCatCell::SetOwnedAppearance(const CatAppearanceOwnership& appearance) {
    // Every icon gets one of the two colours on each call, so nothing lingers from an earlier
    // Setup. Icons that aren't bound are skipped by SetColor.
    const auto tint = [this](bool owned) { return owned ? _ownedTypeIconColor : _notOwnedTypeIconColor; };
    SetColor(_bodyShapeNormalIcon, tint(appearance.HasBodyShape(CatBodyShape::Normal)));
    SetColor(_bodyShapeFatIcon, tint(appearance.HasBodyShape(CatBodyShape::Fat)));
    SetColor(_bodyShapeSlimIcon, tint(appearance.HasBodyShape(CatBodyShape::Slim)));
    SetColor(_tailLengthNormalIcon, tint(appearance.HasTailLength(CatTailLength::Normal)));
    SetColor(_tailLengthLongIcon, tint(appearance.HasTailLength(CatTailLength::Long)));
    SetColor(_tailLengthShortIcon, tint(appearance.HasTailLength(CatTailLength::Short)));
}

void CodexBookCatCell::SetIsNewDiscovered(bool isNewDiscovered) {
    // The flag and the dot change together, so IsNewDiscovered can answer without asking the scene
    // object.
    _isNewDiscovered = isNewDiscovered;
    SetActive(_newDiscoveredRedDotObject, isNewDiscovered);
}

// The theme cell.

void CodexBookThemeCell::Bind(Fields& fields) {
    fields.Required("_newDiscoveredRedDotObject", _newDiscoveredRedDotObject);
    fields.Required("_completeStampObject", _completeStampObject);
    fields.Required("_completeLineObject", _completeLineObject);
    fields.Required("_themeNameText", _themeNameText);
    fields.Required("_progressPercentText", _progressPercentText);
    fields.Required("_themeIconImage", _themeIconImage);
    fields.Required("_progressGaugeSlider", _progressGaugeSlider);
    fields.Required("_cellBackgroundImage", _cellBackgroundImage);
    fields.Required("_themePreviewImage", _themePreviewImage);
    fields.Optional("_paletteSelector", _paletteSelector);
    fields.Optional("_button", _button);
}

void CodexBookThemeCell::Awake() {
    _button = ButtonOf(*this, _button);
    // Unlike the cat cell, this raises for index 0 too, so a listener must be ready to receive 0.
    if (_button) _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_themeIndex); });
    // The selector knows just its palette, so the theme's index is added on the way out.
    if (_paletteSelector)
        _paletteSelector->OnPaletteSelected.Subscribe(
            this, [this](int paletteIndex) { OnPaletteSelected.Raise(_themeIndex, paletteIndex); });
}

// Detaches from the inner controls, either of which may be absent, and then drops the cell's own
// listeners so that none is called through it afterwards.
void CodexBookThemeCell::OnDestroy() {
    if (_button) _button->OnClick.Unsubscribe(this);
    if (_paletteSelector) _paletteSelector->OnPaletteSelected.Unsubscribe(this);
    OnClicked.Clear();
    OnPaletteSelected.Clear();
}

void CodexBookThemeCell::Setup(int themeIndex, SpriteRef themeIcon, SpriteRef themePreview, Color themeBackgroundColor,
                               std::string_view themeName, int ownedMemberCount, int totalMemberCount,
                               CodexThemeOwnState ownState, bool isNewDiscovered) {
    // A negative index is stored as 0.
    _themeIndex = std::max(themeIndex, 0);
    ShowSprite(_themeIconImage, std::move(themeIcon));
    _themeIconImage->SetColor(Colors::White);
    _themeNameText->SetText(std::string(themeName));
    ApplyPreviewSprite(std::move(themePreview));
    _cellBackgroundImage->SetColor(themeBackgroundColor);
    // The gauge follows the counts while the stamp below follows ownState. They are separate
    // inputs, and the caller has to keep them in agreement.
    ShowProgress(_progressGaugeSlider, _progressPercentText, ownedMemberCount, totalMemberCount);
    SetIsComplete(ownState == CodexThemeOwnState::Complete);
    SetIsNewDiscovered(isNewDiscovered);
}

void CodexBookThemeCell::SetupPaletteOptions(std::span<const PaletteOption> options, int selectedPaletteIndex) {
    // Without a selector the options are dropped, and SelectedPaletteIndex keeps answering 1.
    if (_paletteSelector) _paletteSelector->Bind(options, selectedPaletteIndex, true);
}

// Changes the preview picture alone, leaving the progress, stamp and new mark from the last Setup
// as they are.
void CodexBookThemeCell::ApplyPreviewSprite(SpriteRef preview) {
    ShowSprite(_themePreviewImage, std::move(preview));
}

void CodexBookThemeCell::SetIsComplete(bool isComplete) {
    // The stamp and the line are always switched as a pair.
    SetActive(_completeStampObject, isComplete);
    SetActive(_completeLineObject, isComplete);
}

void CodexBookThemeCell::SetIsNewDiscovered(bool isNewDiscovered) {
    _isNewDiscovered = isNewDiscovered;
    SetActive(_newDiscoveredRedDotObject, isNewDiscovered);
}

int CodexBookThemeCell::SelectedPaletteIndex() const {
    return _paletteSelector ? _paletteSelector->SelectedPaletteIndex() : 1;
}

// The costume book's card.

void CodexBookCatSkinSectionHeader::Bind(Fields& fields) {
    fields.Required("_slotIconImage", _slotIconImage);
    fields.Required("_slotNameText", _slotNameText);
    fields.Required("_ownedCountText", _ownedCountText);
    fields.Required("_progressPercentText", _progressPercentText);
    fields.Required("_progressGaugeSlider", _progressGaugeSlider);
}

void CodexBookCatSkinSectionHeader::Setup(SpriteRef slotIcon, std::string_view slotName, int ownedCount,
                                          int totalCount) {
    ShowSprite(_slotIconImage, std::move(slotIcon));
    _slotNameText->SetText(std::string(slotName));
    // Prints the counts as given, while the gauge below clamps them: 12 of 10 would read "12/10"
    // beside 100 %.
    _ownedCountText->SetText(fmt::format("{}/{}", ownedCount, totalCount));
    ShowProgress(_progressGaugeSlider, _progressPercentText, ownedCount, totalCount);
}

void CodexBookCatSkinSlotCard::Bind(Fields& fields) {
    fields.Required("_header", _header);
    fields.Required("_cellGrid", _cellGrid);
}

void CodexBookCatSkinItemCell::Bind(Fields& fields) {
    fields.Required("_itemCell", _itemCell);
    fields.Required("_newDiscoveredRedDotObject", _newDiscoveredRedDotObject);
}

void CodexBookCatSkinItemCell::Awake() {
    // Adds the slot and id to the item cell's plain tap. Before Setup these are Head and 0.
    _itemCell->OnClicked.Subscribe(this, [this] { OnClicked.Raise(_slotType, _skinId); });
}

void CodexBookCatSkinItemCell::OnDestroy() {
    // The item cell may already be gone when this cell is torn down.
    if (_itemCell) _itemCell->OnClicked.Unsubscribe(this);
}

// Stores the costume's identity and mark. The picture, count and dimming are set by the book
// through ItemCell().
void CodexBookCatSkinItemCell::Setup(CatSkinSlotType slotType, int skinId, bool isNewDiscovered) {
    _slotType = slotType;
    _skinId = skinId;
    SetIsNewDiscovered(isNewDiscovered);
}

void CodexBookCatSkinItemCell::SetIsNewDiscovered(bool isNewDiscovered) {
    _isNewDiscovered = isNewDiscovered;
    SetActive(_newDiscoveredRedDotObject, isNewDiscovered);
}

}  // namespace qm
