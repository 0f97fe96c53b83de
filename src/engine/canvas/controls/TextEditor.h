#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/Input.h"

namespace qm {

/// One line of text being edited: its caret, its limit and filter, and what the input method is still composing.
class TextEditor {
public:
    /// Tells whether a typed or pasted character may enter.
    using Filter = std::function<bool(char32_t)>;

    /// In UTF-16 units, as stored limits are; 0 is none.
    int Limit() const { return _limit; }
    void SetLimit(int limit);
    void SetFilter(Filter filter) { _filter = std::move(filter); }

    const std::string& Text() const { return _text; }
    /// The text passes the filter and the limit as if pasted, and leaves the caret at its end.
    void SetText(std::string_view text);
    void Apply(const TextEdit& edit);
    /// Takes an unfinished composition as typed.
    void FinishComposing();

    /// The text with the composition at the caret.
    std::string Shown() const;
    /// A byte offset in `Shown()`.
    size_t ShownCaret() const { return _caret + _composition.size(); }
    /// `offset` is that of a character's first byte in `Text()`. It ends any selection.
    void MoveCaret(size_t offset);

    /// What is typed next replaces the whole text, and an editing key acts on all of it.
    void SelectAll();
    bool HasSelection() const { return _anchor != _caret; }
    /// Byte offsets in `Text()`, the first no later than the second; equal when nothing is selected.
    std::pair<size_t, size_t> Selection() const { return std::minmax(_anchor, _caret); }

private:
    void Insert(std::string_view text);
    size_t BeforeCaret() const;
    size_t AfterCaret() const;
    /// Whether there was a selection to take out.
    bool EraseSelection();
    void PlaceCaret(size_t offset) { _anchor = _caret = offset; }

    std::string _text;
    std::string _composition;
    size_t _caret = 0;
    /// Where the selection began; the caret is its other end.
    size_t _anchor = 0;
    int _limit = 0;
    Filter _filter;
};

}  // namespace qm
