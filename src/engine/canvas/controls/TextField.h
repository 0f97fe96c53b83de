#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/controls/TextEditor.h"

namespace qm {

class Image;
class Label;

/// One line that the player types into. It shows the text, never as markup, in its descendant label "Text", and its
/// descendant "Placeholder" while there is none.
class TextField final : public Selectable, public IClickHandler {
public:
    Event<const std::string&> OnValueChanged;
    /// The player pressed Enter.
    Event<const std::string&> OnSubmit;
    /// The player left the field, in whatever way.
    Event<const std::string&> OnEndEdit;

    const std::string& Text() const { return _editor.Text(); }
    /// The text passes the filter and the limit as if it were pasted.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    /// In UTF-16 units; 0 is none.
    int CharacterLimit() const { return _editor.Limit(); }
    void SetCharacterLimit(int limit);
    void SetFilter(TextEditor::Filter filter) { _editor.SetFilter(std::move(filter)); }

    bool IsFocused() const { return _isFocused; }
    /// Takes the keyboard from any other field.
    void Focus();
    void Blur();
    /// Focuses the field with its whole text selected, so that what is typed replaces it.
    void SelectAll();
    /// A tap that focuses the field selects its whole text, as for a name offered to be changed.
    void SetSelectsAllOnFocus(bool selects) { _selectsAllOnFocus = selects; }

    void OnPointerClick(PointerEvent& event) override;

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    /// Early, so that a back press that leaves the field closes nothing else.
    int ExecutionOrder() const override { return -100; }

    void ReadKeyboard();
    bool WasPressedElsewhere() const;
    void Show();
    void Announce(const std::string& before);
    void PlaceCaret();
    void PlaceSelection();

    Handle<Label> _label;
    Handle<SceneObject> _placeholder;
    int _limit = 0;

    TextEditor _editor;
    Handle<Image> _caret;
    Handle<Image> _selection;
    bool _selectsAllOnFocus = false;
    bool _isFocused = false;
    double _lastEditTime = 0;
};

}  // namespace qm
