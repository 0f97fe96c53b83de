/*
 * Keeps a text block showing either a given text or a term's translation. `SetText`, `SetTerm` and
 * `ApplyFields` lead to `Show`, which calls `OnTextChanged` only when the block reports a change.
 * A term also watches the language, to be translated again when that changes.
 */
#include "engine/text/LabelText.h"

#include "engine/scene/Fields.h"
#include "engine/text/Localization.h"

namespace qm {

void LabelText::SetText(std::string text) {
    _languageWatch.Run();
    _text = text;
    Show(std::move(text));
}

void LabelText::SetTerm(std::string term) {
    _term = std::move(term);
    _text.reset();
    const auto translate = [this] { Show(Localization::Get(_term)); };
    _languageWatch = Localization::OnChanged().Watch(translate);
    translate();
}

TextBlock& LabelText::Block() const {
    _block.SetBox(TextBox());
    return _block;
}

void LabelText::BindText(Fields& fields) {
    fields.Value("_text", _text);
    fields.Value("_term", _term);
    fields.Value("_shows", _shows);
    fields.Value("_fontSize", _style.Format.Size);
    fields.Value("_minScale", _style.Format.MinScale);
    fields.Value("_floor", _style.Format.Floor);
    fields.Value("_align", _style.Format.Align);
    fields.Value("_wrap", _style.Format.Wrap);
    fields.Value("_lineSpacing", _style.Format.LineSpacing);
    fields.Value("_outline", _style.Outline.Width);
    fields.Value("_outlineColor", _style.Outline.Tint);
    fields.Value("_richText", _style.IsRich);
    fields.Value("_role", _style.Role);
}

// With neither a text nor a term, only the style is applied and the block's text is left alone.
void LabelText::ApplyFields() {
    _block.SetStyle(_style);
    if (_text) {
        Show(*_text);
    } else if (!_term.empty()) {
        // The parameter is a copy, so `SetTerm` can move it back into `_term`.
        SetTerm(_term);
    }
}

void LabelText::Show(std::string text) {
    if (_block.SetText(std::move(text))) OnTextChanged();
}

}  // namespace qm
