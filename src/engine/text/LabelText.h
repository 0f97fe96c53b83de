#pragma once

#include <optional>
#include <string>

#include "core/Event.h"
#include "engine/text/TextBlock.h"

namespace qm {

class Fields;

/// The text of a canvas or world label: either given, or that of a term, which follows the language.
class LabelText {
public:
    const std::string& Text() const { return _block.Text(); }
    /// Shows this text, whatever the language becomes.
    void SetText(std::string text);
    /// The term last set. `SetText` does not forget it, so it can be shown again.
    const std::string& Term() const { return _term; }
    void SetTerm(std::string term);
    /// For a label whose text code sets: the terms that it may show, separated by spaces, where a `*` stands for any
    /// part of a term's name, as "TileObject/*/Name". The content check lays it out with each of them.
    const std::string& Shows() const { return _shows; }

    /// Off, tags show as they are written: for anything that a player has typed.
    bool IsRichText() const { return _style.IsRich; }
    void SetRichText(bool isRich) { Restyle(_style.IsRich, isRich); }
    float FontSize() const { return _style.Format.Size; }
    void SetFontSize(float size) { Restyle(_style.Format.Size, size); }
    void SetAlign(TextAlign align) { Restyle(_style.Format.Align, align); }
    void SetWrap(bool wraps) { Restyle(_style.Format.Wrap, wraps); }
    void SetMinScale(float scale) { Restyle(_style.Format.MinScale, scale); }
    const TextOutline& Outline() const { return _style.Outline; }
    void SetOutline(const TextOutline& outline) { Restyle(_style.Outline, outline); }

    /// The text in the label's box as it is now: for measures, links, carets and single characters.
    TextBlock& Block() const;

protected:
    /// `floor` is the size under which the text never shrinks unless its fields say otherwise.
    explicit LabelText(float floor = 0) { _style.Format.Floor = floor; }
    ~LabelText() = default;

    void BindText(Fields& fields);
    /// Call once the bound fields are set.
    void ApplyFields();
    /// For what does not depend on the box.
    const TextBlock& Content() const { return _block; }

    virtual Rect TextBox() const = 0;
    /// What it shows, and so its preferred size, has changed.
    virtual void OnTextChanged() {}

private:
    template <class T>
    void Restyle(T& setting, const T& value) {
        setting = value;
        if (_block.SetStyle(_style)) OnTextChanged();
    }
    void Show(std::string text);

    /// What `SetText` gave; it outranks the term.
    std::optional<std::string> _text;
    std::string _term;
    std::string _shows;
    TextStyle _style;
    mutable TextBlock _block;
    Subscription _languageWatch;
};

}  // namespace qm
