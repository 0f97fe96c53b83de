/*
 * Recolours a label's characters over and over while the component is enabled.
 */
#include "logic/text/TextCharColorChanger.h"

#include "core/Random.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(TextCharColorChanger);

void TextCharColorChanger::Bind(Fields& fields) {
    fields.Optional("textComponent", _textComponent);
    fields.Value("colorPalette", _colorPalette);
    fields.Value("changeInterval", _changeInterval);
}

void TextCharColorChanger::OnEnable() {
    if (!_textComponent) _textComponent = GetComponent<Label>();
    // An empty palette starts no routine, so Pick has a colour to choose from.
    if (_textComponent && !_colorPalette.empty()) _colorRoutine = RecolorForever();
}

Routine TextCharColorChanger::RecolorForever() {
    while (_textComponent) {
        // Block and count are read again on each pass, so text changed during the delay is
        // coloured at its new length.
        TextBlock& text = _textComponent->Block();
        for (int character = 0; character < text.CharacterCount(); ++character) {
            text.SetCharacterColor(character, Random::Shared().Pick(_colorPalette));
        }
        co_await Delay(_changeInterval);
    }
}

}  // namespace qm
