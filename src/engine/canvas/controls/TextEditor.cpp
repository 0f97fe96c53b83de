/*
 * Edits a line of UTF-8 by byte offsets that stay on the starts of code points. Inserted text
 * passes through `Insert`, which filters it, cuts it to the limit and moves the caret past it. A
 * composition is kept apart from the text until it is inserted, so the filter and limit do not
 * touch it before then. Moving the caret with `PlaceCaret` also ends the selection, because it
 * sets both ends.
 */
#include "engine/canvas/controls/TextEditor.h"

#include <algorithm>
#include <utility>

#include "core/text/Unicode.h"

namespace qm {

void TextEditor::SetLimit(int limit) {
    _limit = std::max(limit, 0);
    if (_limit > 0) _text = TruncateUtf16(_text, _limit);
    // The cut may have left the caret beyond the end; this brings it back and drops the selection.
    MoveCaret(_caret);
}

void TextEditor::SetText(std::string_view text) {
    // The argument may view `_text` itself, which is cleared next.
    const std::string copy(text);
    _text.clear();
    _composition.clear();
    PlaceCaret(0);
    Insert(copy);
}

void TextEditor::Apply(const TextEdit& edit) {
    using enum TextEdit::Action;
    // While it composes, the editing keys are the input method's.
    if (!_composition.empty() && edit.Kind != Insert && edit.Kind != Compose) return;

    const auto [first, last] = Selection();
    switch (edit.Kind) {
        case Insert:
            _composition.clear();
            EraseSelection();
            // `this->` is needed because `using enum` makes the bare name mean the action.
            this->Insert(edit.Text);
            break;
        case Compose:
            EraseSelection();
            _composition = EncodeUtf8(DecodeUtf8(edit.Text));
            break;
        case Backspace: {
            if (EraseSelection()) break;
            // The caret moves first, then the bytes up to its old place go: in "aé" it moves from
            // 3 to 1 and two bytes are erased. At 0 nothing is.
            const size_t end = _caret;
            PlaceCaret(BeforeCaret());
            _text.erase(_caret, end - _caret);
            break;
        }
        case Delete:
            if (!EraseSelection()) _text.erase(_caret, AfterCaret() - _caret);
            break;
        case Left: PlaceCaret(HasSelection() ? first : BeforeCaret()); break;
        case Right: PlaceCaret(HasSelection() ? last : AfterCaret()); break;
        case Home: PlaceCaret(0); break;
        case End: PlaceCaret(_text.size()); break;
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
    PlaceCaret(std::min(offset, _text.size()));
}

void TextEditor::SelectAll() {
    _anchor = 0;
    _caret = _text.size();
}

bool TextEditor::EraseSelection() {
    if (!HasSelection()) return false;
    const auto [first, last] = Selection();
    _text.erase(first, last - first);
    PlaceCaret(first);
    return true;
}

void TextEditor::Insert(std::string_view text) {
    std::string accepted;
    for (const char32_t character : DecodeUtf8(text)) {
        if (IsControl(character) || character == ReplacementCharacter) continue;
        if (!_filter || _filter(character)) AppendUtf8(accepted, character);
    }
    // A limit of 5 with 3 units present leaves room for 2. A selection has to be erased before
    // this, or its units would still count.
    if (_limit > 0) accepted = TruncateUtf16(accepted, _limit - Utf16Length(_text));
    _text.insert(_caret, accepted);
    PlaceCaret(_caret + accepted.size());
}

size_t TextEditor::BeforeCaret() const {
    size_t before = 0;
    // Code points vary in length, so it walks from the start: in "aéb" with the caret at 3 it
    // visits 0 and 1, and returns 1.
    for (size_t position = 0; position < _caret; NextCodePoint(_text, position)) before = position;
    return before;
}

size_t TextEditor::AfterCaret() const {
    size_t position = _caret;
    if (position < _text.size()) NextCodePoint(_text, position);
    return position;
}

}  // namespace qm
