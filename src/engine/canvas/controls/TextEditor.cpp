#include "engine/canvas/controls/TextEditor.h"

#include <algorithm>
#include <utility>

#include "core/text/Unicode.h"

namespace qm {

void TextEditor::SetLimit(int limit) {
    _limit = std::max(limit, 0);
    if (_limit > 0) _text = TruncateUtf16(_text, _limit);
    MoveCaret(_caret);
}

void TextEditor::SetText(std::string_view text) {
    const std::string copy(text);
    _text.clear();
    _composition.clear();
    _caret = 0;
    Insert(copy);
}

void TextEditor::Apply(const TextEdit& edit) {
    using enum TextEdit::Action;
    // While it composes, the editing keys are the input method's.
    if (!_composition.empty() && edit.Kind != Insert && edit.Kind != Compose) return;

    switch (edit.Kind) {
        case Insert:
            _composition.clear();
            this->Insert(edit.Text);
            break;
        case Compose: _composition = EncodeUtf8(DecodeUtf8(edit.Text)); break;
        case Backspace: {
            const size_t end = std::exchange(_caret, BeforeCaret());
            _text.erase(_caret, end - _caret);
            break;
        }
        case Delete: _text.erase(_caret, AfterCaret() - _caret); break;
        case Left: _caret = BeforeCaret(); break;
        case Right: _caret = AfterCaret(); break;
        case Home: _caret = 0; break;
        case End: _caret = _text.size(); break;
        case Submit: break;
    }
}

void TextEditor::FinishComposing() {
    Insert(std::exchange(_composition, {}));
}

std::string TextEditor::Shown() const {
    return std::string(_text).insert(_caret, _composition);
}

void TextEditor::MoveCaret(size_t offset) {
    _caret = std::min(offset, _text.size());
}

void TextEditor::Insert(std::string_view text) {
    std::string accepted;
    for (const char32_t character : DecodeUtf8(text)) {
        if (IsControl(character) || character == ReplacementCharacter) continue;
        if (!_filter || _filter(character)) AppendUtf8(accepted, character);
    }
    if (_limit > 0) accepted = TruncateUtf16(accepted, _limit - Utf16Length(_text));
    _text.insert(_caret, accepted);
    _caret += accepted.size();
}

size_t TextEditor::BeforeCaret() const {
    size_t before = 0;
    for (size_t position = 0; position < _caret; NextCodePoint(_text, position)) before = position;
    return before;
}

size_t TextEditor::AfterCaret() const {
    size_t position = _caret;
    if (position < _text.size()) NextCodePoint(_text, position);
    return position;
}

}  // namespace qm
