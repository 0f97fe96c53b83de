#pragma once

#include "core/Color.h"
#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class SceneObject;
struct PaintColorOption;

/// One colour chip of the paint mode: the object's icon over the colour, with its price, or "free", or the random sign.
class PaintColorOptionCell final : public Component {
public:
    static constexpr float DarkChipLuminanceThreshold = 0.5f;

    Event<int> OnClicked;

    void Bind(const PaintColorOption& option, bool isCurrent, int tileObjectId);
    void SetSelected(bool isSelected);
    int PaletteIndex() const { return _paletteIndex; }

    /// Whether white reads better than ink on this colour.
    static bool IsDarkChip(Color32 color);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void EnsureListener();
    Color RandomMarkBaseColor();

    Handle<qm::Button> _button;
    Handle<Image> _iconImage;
    Handle<Image> _representativeColorImage;
    Handle<SceneObject> _selectedMark;
    Handle<SceneObject> _freeRoot;
    Handle<Label> _costText;
    Handle<SceneObject> _randomMark;
    Handle<Label> _randomMarkText;

    int _paletteIndex = -1;
    bool _isListenerRegistered = false;
    Color _randomMarkBaseColor{0, 0, 0, 1};
    bool _hasRandomMarkBaseColor = false;
};

}  // namespace qm
