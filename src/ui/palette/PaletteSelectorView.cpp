/*
 * Fills a row with one chip per palette option, copied from a template, and keeps the chip of the
 * selected palette marked. A tap goes from a chip's button through its OnClicked to the row, which
 * moves the mark and then raises OnPaletteSelected. Binding again replaces the chips, and
 * SetSelected moves the mark without raising the event.
 */
#include "ui/palette/PaletteSelectorView.h"

#include <fmt/format.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(PaletteSelectButton);
QM_COMPONENT(PaletteSelectorView);

void PaletteSelectButton::Bind(int paletteIndex, Color32 chipColor, bool isSelected) {
    _paletteIndex = paletteIndex;
    if (_chipImage) _chipImage->SetColor(Color::FromBytes(chipColor));
    SetSelected(isSelected);
}

void PaletteSelectButton::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Optional("_chipImage", _chipImage);
    fields.Optional("_selectedMark", _selectedMark);
}

void PaletteSelectButton::Awake() {
    // The index is read at the moment of the tap, so a chip that is bound again reports its newest
    // palette.
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_paletteIndex); });
}

void PaletteSelectorView::Bind(std::span<const PaletteOption> options, int selectedPaletteIndex,
                               bool hidesWhenSingleOption) {
    RemoveChips();
    _selectedPaletteIndex = selectedPaletteIndex;
    // With hidesWhenSingleOption a lone option gives 1 > 1 and the row hides; without it 1 > 0
    // shows the row. An empty list hides it either way.
    const bool isShown = options.size() > (hidesWhenSingleOption ? 1u : 0u);
    Object().SetActive(isShown);
    if (!isShown) return;

    for (const PaletteOption& option : options) {
        const auto chip = UITemplateInstantiator::Instantiate(_chipTemplate, _chipTemplate->Object().Parent());
        chip->Object().SetName(fmt::format("Palette{}", option.PaletteIndex));  // for scripts to find
        chip->Bind(option.PaletteIndex, option.RepresentativeColor, option.PaletteIndex == selectedPaletteIndex);
        chip->OnClicked.Subscribe(this, &PaletteSelectorView::HandleChipClicked);
        _chips.push_back(chip);
    }
}

void PaletteSelectorView::Clear() {
    RemoveChips();
    Object().SetActive(false);
}

void PaletteSelectorView::SetSelected(int paletteIndex) {
    _selectedPaletteIndex = paletteIndex;
    // An index that no chip carries leaves the whole row unmarked.
    for (const auto& chip : _chips) chip->SetSelected(chip->PaletteIndex() == paletteIndex);
}

void PaletteSelectorView::Bind(Fields& fields) {
    fields.Required("_chipTemplate", _chipTemplate);
}

void PaletteSelectorView::RemoveChips() {
    DestroyObjects(_chips);
}

void PaletteSelectorView::HandleChipClicked(int paletteIndex) {
    if (paletteIndex == _selectedPaletteIndex) return;
    // The selection changes before the event goes out, so a listener that asks for
    // SelectedPaletteIndex gets the new one.
    SetSelected(paletteIndex);
    OnPaletteSelected.Raise(paletteIndex);
}

}  // namespace qm
